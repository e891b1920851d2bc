/*
 * Writes and reads length-prefixed frames on a pipe: the channel writes a nine-byte head and then
 * the body, retrying interrupted and partial writes; the reader reads the head, charges head and
 * body against the remaining bound, then reads the body into the caller's frame.
 */
#include "sim/common/ChildFrames.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace simcommon {
namespace {

constexpr std::size_t kHeadBytes = 1 + sizeof(std::uint64_t);

// Reads up to `size` bytes, fewer only where the pipe ended; -1 on a failure.
ssize_t ReadFull(int fd, char* into, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t now = ::read(fd, into + got, size - got);
    if (now < 0 && errno == EINTR) continue;
    if (now < 0) return -1;
    if (now == 0) break;
    got += static_cast<std::size_t>(now);
  }
  return static_cast<ssize_t>(got);
}

}  // namespace

bool ChildChannel::Begin(char kind, std::uint64_t length) {
  char head[kHeadBytes];
  head[0] = kind;
  // Copied in the host's byte order, as Read copies it back.
  std::memcpy(head + 1, &length, sizeof length);
  return Write(std::string_view(head, sizeof head));
}

bool ChildChannel::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

ChildFrameReader::Next ChildFrameReader::Read(ChildFrame& frame) {
  char head[kHeadBytes];
  const ssize_t got = ReadFull(fd_, head, sizeof head);
  if (got < 0) return Next::kFailed;
  // Nothing read at all means the pipe ended between frames.
  if (got == 0) return Next::kEnd;
  if (static_cast<std::size_t>(got) < sizeof head) return Next::kCut;
  std::uint64_t length = 0;
  std::memcpy(&length, head + 1, sizeof length);
  // Checked before subtracting, so the bound never wraps: with 100 left, a 91-byte frame fits
  // exactly (9 + 91) and leaves 0, while a 92-byte one is too large.
  if (left_ < sizeof head || length > left_ - sizeof head) return Next::kTooLarge;
  left_ -= sizeof head + length;
  frame.kind = head[0];
  // What the frame held before goes first, so that two answers are never held.
  frame.bytes = std::string();
  frame.bytes.resize(static_cast<std::size_t>(length));
  const ssize_t body = ReadFull(fd_, frame.bytes.data(), frame.bytes.size());
  if (body < 0) return Next::kFailed;
  return static_cast<std::size_t>(body) < frame.bytes.size() ? Next::kCut : Next::kFrame;
}

}  // namespace simcommon
