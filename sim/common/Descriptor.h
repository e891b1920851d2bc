// A descriptor closed with its holder, or before: the one owner of a
// descriptor, held alone or by a class that adds what it knows of it.
#pragma once

#include <unistd.h>

#include <utility>

namespace simcommon {

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const { return fd_; }
  // Hands the descriptor over: the holder no longer closes it.
  int Release() { return std::exchange(fd_, -1); }
  // Closes it now: whether that went without an error (errno says which).
  bool Close() {
    const int fd = std::exchange(fd_, -1);
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

}  // namespace simcommon
