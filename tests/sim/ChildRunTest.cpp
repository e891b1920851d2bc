// Work run in a child process: its answer comes whole, however large, frame
// by frame as it is sent; an answer past its bound stops the child; no way
// out of the run leaves the child behind; and the child replaces only the
// descriptors that are its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/common/ChildRun.h"
#include "tests/common/UniqueTempFolder.h"

namespace simcommon {
namespace {

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

// Frames larger than the pipe holds come whole and in order: the parent
// reads while the child writes.
TEST(ChildRun, AnAnswerLargerThanThePipeComesWholeFrameByFrame) {
  const std::vector<std::size_t> sizes = {0, 1, 65536, 65537, std::size_t{8} << 20, 3};
  std::vector<ChildFrame> frames;
  const ChildEnd end = RunInChild(
      [&](ChildChannel& channel) {
        for (std::size_t i = 0; i < sizes.size(); ++i) channel.Send(static_cast<char>('a' + i), Pattern(sizes[i]));
      },
      [&](ChildFrame&& frame) { frames.push_back(std::move(frame)); }, std::uint64_t{1} << 30, {});
  EXPECT_TRUE(end.ExitedWith(0));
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
      1 << 20, {});
  ::close(back[0]);
  ::close(back[1]);
  EXPECT_TRUE(firstBeforeEnd);
  EXPECT_TRUE(end.ExitedWith(0));
}

// The child whose answer would pass its bound is stopped by the parent,
// which says so; the answer's frames before it came.
TEST(ChildRun, AnAnswerPastItsBoundStopsTheChild) {
  std::vector<std::string> taken;
  const ChildEnd end = RunInChild(
      [](ChildChannel& channel) {
        channel.Send('a', std::string(1000, 'x'));
        // The bound is met before this frame's bytes are read or held.
        channel.Send('b', std::string(std::size_t{4} << 20, 'y'));
        channel.Send('c', "never");
      },
      [&](ChildFrame&& frame) { taken.push_back(std::move(frame.bytes)); }, 1 << 20, {});
  EXPECT_EQ(end.way, ChildEnd::Way::kAnswerTooLarge);
  EXPECT_EQ(taken, std::vector<std::string>{std::string(1000, 'x')});
}

// An exception while the answer is taken leaves no child: it is killed and
// reaped before the exception goes on (no zombie, nothing to wait for).
TEST(ChildRun, AnExceptionWhileTheAnswerIsTakenLeavesNoChild) {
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
                   std::uint64_t{1} << 30, {}),
               std::runtime_error);
  ASSERT_GT(child, 0);
  errno = 0;
  EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

// A process started with standard descriptors closed hands their numbers
// to what it opens next: the file the work reads, the pipe of the child's
// answer. The child reads that file and answers through that pipe all the
// same; what the work prints goes nowhere.
TEST(ChildRunDeathTest, TheWorksDescriptorsOnStandardNumbersStayTheWorks) {
  const std::filesystem::path folder = MakeUniqueTempFolder("qx-child-run-");
  const std::filesystem::path file = folder / "model";
  std::ofstream(file) << "the model's bytes";
  struct Case {
    const char* what;
    std::vector<int> closed;  // before the file is opened
    int file;                 // the number the file takes
  };
  const Case cases[] = {
      // The pipe's ends take 1 and 2: the answer's end is the standard error's number.
      {"the answer on the standard error's number", {0, 1, 2}, 0},
      {"the file on the standard output's number", {1, 2}, 1},
      {"the file on the standard error's number", {2}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In a process of its own, whose standard descriptors may be closed.
    EXPECT_EXIT(
        {
          for (const int fd : c.closed) ::close(fd);
          const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
          std::string answer;
          const ChildEnd end = RunInChild(
              [fd](ChildChannel& channel) {
                std::printf("printed\n");
                std::fflush(stdout);
                std::fprintf(stderr, "said\n");
                char bytes[64];
                const ssize_t size = ::read(fd, bytes, sizeof bytes);
                channel.Send('r', std::string(bytes, static_cast<std::size_t>(std::max<ssize_t>(size, 0))));
              },
              [&](ChildFrame&& frame) { answer = std::move(frame.bytes); }, 1 << 20, {fd});
          ::_exit(fd == c.file && end.ExitedWith(0) && answer == "the model's bytes" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
  // The file is whole: the child wrote nothing into it.
  EXPECT_EQ(std::filesystem::file_size(file), std::string("the model's bytes").size());
  std::filesystem::remove_all(folder);
}

// How a child ended, in words, for a comparison that shows both sides.
std::string Shown(const ChildEnd& end) {
  std::string shown;
  switch (end.way) {
    case ChildEnd::Way::kNotStarted:
      shown = "not started: " + std::to_string(end.error);
      break;
    case ChildEnd::Way::kExited:
      shown = "exited " + std::to_string(end.status);
      break;
    case ChildEnd::Way::kSignalled:
      shown = SignalName(end.signal) + (end.coreWithheld ? ", core withheld" : "");
      break;
    case ChildEnd::Way::kReapedElsewhere:
      shown = "reaped elsewhere";
      break;
    case ChildEnd::Way::kAnswerTooLarge:
      shown = "answer too large";
      break;
    case ChildEnd::Way::kAnswerUnreadable:
      shown = "answer unreadable: " + std::to_string(end.error);
      break;
  }
  return shown + (end.cut ? ", cut" : "");
}

std::string EndOf(const std::function<void(ChildChannel&)>& work) {
  return Shown(RunInChild(work, [](ChildFrame&&) {}, 1 << 20, {}));
}

// The child's end is one way with what that way tells: its exit status, the
// signal that ended it, an answer cut inside a frame.
TEST(ChildRun, TheChildsEndIsOneWayWithItsDetails) {
  struct Case {
    const char* what;
    std::function<void(ChildChannel&)> work;
    std::string end;
  };
  const Case cases[] = {
      {"returns", [](ChildChannel&) {}, "exited 0"},
      {"exits", [](ChildChannel&) { ::_exit(3); }, "exited 3"},
      {"throws", [](ChildChannel&) { throw std::runtime_error("lost"); }, "exited " + std::to_string(kChildUncaught)},
      {"is ended by a signal", [](ChildChannel&) { ::raise(SIGTERM); }, "SIGTERM"},
      {"cuts its answer",
       [](ChildChannel& channel) {
         channel.Begin('d', 10);
         channel.Write("abc");
       },
       "exited 0, cut"},
  };
  for (const Case& c : cases) EXPECT_EQ(EndOf(c.work), c.end) << c.what;
}

// What the parent's process settings decide: a crash whose core file the
// parent's limit allowed, and which the child withheld, says so; a child
// whose end the system took (SIGCHLD ignored) is reaped elsewhere.
TEST(ChildRunDeathTest, TheParentsSettingsShowInTheChildsEnd) {
  struct rlimit core {};
  ASSERT_EQ(::getrlimit(RLIMIT_CORE, &core), 0);
  if (core.rlim_max == 0) GTEST_SKIP() << "no core file may be written here at all";
  EXPECT_EXIT(
      {
        const auto abort = [](ChildChannel&) {
          ::signal(SIGABRT, SIG_DFL);
          ::raise(SIGABRT);
        };
        core.rlim_cur = 0;
        ::setrlimit(RLIMIT_CORE, &core);
        std::fprintf(stderr, "[%s]", EndOf(abort).c_str());
        core.rlim_cur = core.rlim_max;
        ::setrlimit(RLIMIT_CORE, &core);
        std::fprintf(stderr, "[%s]", EndOf(abort).c_str());
        ::signal(SIGCHLD, SIG_IGN);
        std::fprintf(stderr, "[%s]", EndOf([](ChildChannel&) {}).c_str());
        ::_exit(0);
      },
      ::testing::ExitedWithCode(0), "\\[SIGABRT\\]\\[SIGABRT, core withheld\\]\\[reaped elsewhere\\]");
}

}  // namespace
}  // namespace simcommon
