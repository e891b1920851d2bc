// The frames a child process answers its parent with through a pipe: a kind
// (one byte), a length (eight bytes) and that many bytes. The parent reads
// each frame straight into its own string, so that an answer is held once,
// and only after its length was checked against what the answer may take.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace simcommon {

struct ChildFrame {
  char kind = 0;
  std::string bytes;
};

// What the work in the child sends back.
class ChildChannel {
 public:
  explicit ChildChannel(int fd) : fd_(fd) {}
  // One frame; whether it was written whole (the parent may be gone).
  bool Send(char kind, std::string_view bytes) { return Begin(kind, bytes.size()) && Write(bytes); }
  // A frame in parts: its head, then bytes until they make its length.
  bool Begin(char kind, std::uint64_t length);
  bool Write(std::string_view bytes);

 private:
  int fd_;
};

// The parent's end: the frames one by one, their bytes together bounded.
class ChildFrameReader {
 public:
  enum class Next {
    kFrame,     // a whole frame
    kEnd,       // the pipe ended between frames
    kCut,       // the pipe ended inside a frame
    kTooLarge,  // the next frame would take the answer past its bound
    kFailed,    // the pipe could not be read (errno says why)
  };

  ChildFrameReader(int fd, std::uint64_t bound) : fd_(fd), left_(bound) {}
  Next Read(ChildFrame& frame);

 private:
  int fd_;
  std::uint64_t left_;  // what the answer may still take
};

}  // namespace simcommon
