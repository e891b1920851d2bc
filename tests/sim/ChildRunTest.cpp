// Work run in a child process: its answer comes whole, however large, frame
// by frame as it is sent; an answer past its bound stops the child; and no
// way out of the run leaves the child behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/common/ChildRun.h"
#include "tests/common/Watchdog.h"

namespace sim {
namespace {

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

// Frames larger than the pipe holds come whole and in order: the parent
// reads while the child writes.
TEST(ChildRun, AnAnswerLargerThanThePipeComesWholeFrameByFrame) {
  const Watchdog watchdog(60);
  const std::vector<std::size_t> sizes = {0, 1, 65536, 65537, std::size_t{8} << 20, 3};
  std::vector<ChildFrame> frames;
  const ChildEnd end = RunInChild(
      [&](ChildChannel& channel) {
        for (std::size_t i = 0; i < sizes.size(); ++i) channel.Send(static_cast<char>('a' + i), Pattern(sizes[i]));
      },
      [&](ChildFrame&& frame) { frames.push_back(std::move(frame)); }, std::uint64_t{1} << 30);
  EXPECT_TRUE(end.statusKnown && end.exited && end.status == 0);
  EXPECT_FALSE(end.cut);
  ASSERT_EQ(frames.size(), sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    EXPECT_EQ(frames[i].kind, static_cast<char>('a' + i));
    EXPECT_TRUE(frames[i].bytes == Pattern(sizes[i])) << "frame " << i;
  }
}

// Each frame is handed on when it comes, not when the child has ended: the
// child waits for its parent to have taken the first before it ends.
TEST(ChildRun, FramesAreHandedOnAsTheyCome) {
  const Watchdog watchdog(60);
  int back[2];
  ASSERT_EQ(::pipe(back), 0);
  bool firstBeforeEnd = false;
  const ChildEnd end = RunInChild(
      [&](ChildChannel& channel) {
        channel.Send('n', "first");
        char taken = 0;
        // The parent's word that it holds the first frame.
        if (::read(back[0], &taken, 1) == 1) channel.Send('d', "last");
      },
      [&](ChildFrame&& frame) {
        if (frame.bytes == "first") firstBeforeEnd = ::write(back[1], "t", 1) == 1;
      },
      1 << 20);
  ::close(back[0]);
  ::close(back[1]);
  EXPECT_TRUE(firstBeforeEnd);
  EXPECT_TRUE(end.exited && end.status == 0);
}

// The child whose answer would pass its bound is stopped by the parent,
// which says so; the answer's frames before it came.
TEST(ChildRun, AnAnswerPastItsBoundStopsTheChild) {
  const Watchdog watchdog(60);
  std::vector<std::string> taken;
  const ChildEnd end = RunInChild(
      [](ChildChannel& channel) {
        channel.Send('a', std::string(1000, 'x'));
        // The bound is met before this frame's bytes are read or held.
        channel.Send('b', std::string(std::size_t{4} << 20, 'y'));
        channel.Send('c', "never");
      },
      [&](ChildFrame&& frame) { taken.push_back(std::move(frame.bytes)); }, 1 << 20);
  EXPECT_EQ(end.stop, ChildStop::kAnswerTooLarge);
  EXPECT_EQ(end.signal, SIGKILL);
  EXPECT_EQ(taken, std::vector<std::string>{std::string(1000, 'x')});
}

// An exception while the answer is taken leaves no child: it is killed and
// reaped before the exception goes on (no zombie, nothing to wait for).
TEST(ChildRun, AnExceptionWhileTheAnswerIsTakenLeavesNoChild) {
  const Watchdog watchdog(60);
  pid_t child = 0;
  EXPECT_THROW(RunInChild(
                   [](ChildChannel& channel) {
                     channel.Send('p', std::to_string(::getpid()));
                     // Writes until it is killed.
                     while (channel.Send('x', std::string(1 << 16, 'x'))) {
                     }
                   },
                   [&](ChildFrame&& frame) {
                     child = std::stoi(frame.bytes);
                     throw std::runtime_error("taking the answer failed");
                   },
                   std::uint64_t{1} << 30),
               std::runtime_error);
  ASSERT_GT(child, 0);
  errno = 0;
  EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace sim
