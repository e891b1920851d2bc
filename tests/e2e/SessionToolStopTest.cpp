// The session tool's handling of a stop inside its process: a stop that
// reaches a worker thread (the geometry work runs on several, some of them a
// library's own) is acted on by the main thread alone, so that the removal
// never runs beside a main thread that goes on, and a stop the main thread
// holds (once the output is in place) is held whichever thread it reached.
// Each case runs in a child process of its own, which the stop may end.
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "sim/host/RemovedOnStop.h"
#include "sim/host/StopSignals.h"
#include "tests/common/UniqueTempFolder.h"
#include "tools/session/StopCleanup.h"

namespace {

namespace fs = std::filesystem;

// How a child ended: its exit status, or -signal.
int Ended(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1000;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// In a child of its own: a file made and listed for removal on a stop, and
// a worker thread waiting on a pipe, to which SIGTERM is sent while the main
// thread holds the stops or not. The worker takes the signal before it
// returns from its wait, so by the time the main thread has joined it the
// process has acted on the signal; the child then exits 0 when the file is
// still there, 3 when it is not.
[[noreturn]] void StopAWorker(const fs::path& file, bool held) {
  const session::StopCleanup stops;
  const simhost::RemovedOnStop listed(file.string());
  std::ofstream(file) << "made";
  int gate[2];
  if (::pipe(gate) != 0) std::_Exit(2);
  // Made before the hold, so that the worker does not inherit it.
  std::thread worker([&gate] {
    char c = 0;
    while (::read(gate[0], &c, 1) < 0) {
    }
  });
  std::optional<simhost::StopsHeld> hold;
  if (held) hold.emplace();
  ::pthread_kill(worker.native_handle(), SIGTERM);
  if (::write(gate[1], "x", 1) != 1) std::_Exit(2);
  worker.join();
  std::_Exit(fs::exists(file) ? 0 : 3);
}

TEST(SessionToolStopTest, AStopThatReachesAWorkerIsTheMainThreadsToActOn) {
  const fs::path folder = MakeUniqueTempFolder("qx-e2e-stop-");
  struct Case {
    bool held;
    int ended;  // how the child ended
    bool left;  // whether the listed file is left
  };
  // Not held: the main thread removes the file and ends by the signal. Held:
  // the process goes on and exits with its own status; the file stays.
  for (const Case& c : {Case{false, -SIGTERM, false}, Case{true, 0, true}}) {
    SCOPED_TRACE(c.held ? "held" : "not held");
    const fs::path file = folder / (c.held ? "held" : "free");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) StopAWorker(file, c.held);
    EXPECT_EQ(Ended(child), c.ended);
    EXPECT_EQ(fs::exists(file), c.left);
  }
  fs::remove_all(folder);
}

// A child made by fork inherits the handler; a stop ends the child alone,
// and what the table lists is its parent's, not the child's to remove.
TEST(SessionToolStopTest, AStopOfAForkedChildLeavesItsParentsFilesAlone) {
  const fs::path folder = MakeUniqueTempFolder("qx-e2e-stop-");
  const fs::path file = folder / "made";
  const pid_t parent = ::fork();
  ASSERT_GE(parent, 0);
  if (parent == 0) {
    const session::StopCleanup stops;
    const simhost::RemovedOnStop listed(file.string());
    std::ofstream(file) << "made";
    const pid_t child = ::fork();
    if (child == 0) {
      ::raise(SIGTERM);
      std::_Exit(4);
    }
    std::_Exit(Ended(child) == -SIGTERM && fs::exists(file) ? 0 : 3);
  }
  EXPECT_EQ(Ended(parent), 0);
  fs::remove_all(folder);
}

}  // namespace
