// The session tool short of memory in its own process (its worker threads
// included), once the STEP reader's process has read the file: wherever the
// run met the lack (the model's build, the mass properties' workers, the
// transfer, the host's save), it says so in one line, exits 1, leaves no
// session folder and no partly written output, and an old output stays as
// it was. The limits start above what the reader took in a run without one,
// so that they fall after the read on any machine.
#include <gtest/gtest.h>

#include <Standard_OutOfMemory.hxx>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "LoftedPart.h"
#include "SessionToolRunner.h"
#include "sim/common/MemoryShortage.h"
#include "sim/host/MessageTexts.h"
#include "sim/host/Recording.h"
#include "sim/host/RemovedOnStop.h"
#include "tests/common/UniqueTempFolder.h"
#include "tools/session/SessionFailure.h"
#include "tools/session/TerminateCleanup.h"

namespace {

namespace fs = std::filesystem;

// A process's "VmPeak" in bytes; 0 when it is gone.
std::size_t PeakOf(const std::string& pid) {
  std::ifstream status("/proc/" + pid + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmPeak:")) return std::stoul(line.substr(7)) << 10;
  return 0;
}

// The largest address space a child of the run took (its STEP reader's
// process), sampled until the run has ended; the run is left to be waited
// for.
std::size_t ReaderPeak(pid_t run) {
  std::size_t peak = 0;
  for (;;) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(run), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == run)
      return peak;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(run) + "/task", error)) {
      std::ifstream children(task.path() / "children");
      for (std::string child; children >> child;) peak = std::max(peak, PeakOf(child));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(SessionToolMemory, ShortOfMemoryAfterTheReadIsOneLineExitOneAndNothingLeft) {
#ifdef QX_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
#else
  const fs::path folder = MakeUniqueTempFolder("qx-e2e-memory-");
  WriteLoftedPart((folder / "part.step").string(), 64);
  SessionToolRunner tool(folder);
  const std::vector<std::string> run = {"--model", "part.step", "--output", "out.json"};
  const pid_t unlimited = tool.Start(run);
  const std::size_t readerPeak = ReaderPeak(unlimited);
  ASSERT_EQ(tool.Wait(unlimited).status, 0);
  ASSERT_GT(readerPeak, 0u);

  const std::string old = "the output of an earlier run\n";
  const std::vector<std::string> left = {"out.json", "part.step", "stderr", "stdout", "tmp"};
  int shortInTheSession = 0;
  bool whole = false;
  // Upwards until the run ends whole: every limit below that is short.
  for (std::size_t limit = readerPeak + (8u << 20); !whole && limit < readerPeak + (512u << 20); limit += 8u << 20) {
    SCOPED_TRACE("ulimit -v " + std::to_string(limit >> 10));
    std::ofstream(folder / "out.json", std::ios::binary) << old;
    std::vector<std::string> limited = {"-c", "ulimit -v " + std::to_string(limit >> 10) + " && exec \"$0\" \"$@\"",
                                        QX_SESSION_TOOL};
    limited.insert(limited.end(), run.begin(), run.end());
    const ToolOutcome outcome = tool.Run(limited, {.program = "/bin/sh"});
    EXPECT_EQ(NamesIn(tool.Temporary()), std::vector<std::string>{});
    EXPECT_EQ(NamesIn(folder), left);
    if (outcome.status == 0) {
      whole = true;
      EXPECT_TRUE(FileText(folder / "out.json").starts_with("{"));
      continue;
    }
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_EQ(FileText(folder / "out.json"), old);
    EXPECT_TRUE(outcome.err.starts_with("qxpe-session: out of memory ")) << outcome.err;
    EXPECT_TRUE(outcome.err.ends_with(": part.step\n")) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    if (outcome.err.find("reading the STEP file") == std::string::npos) ++shortInTheSession;
  }
  EXPECT_TRUE(whole) << "no limit let the run end whole";
  EXPECT_GT(shortInTheSession, 0) << "no limit was short in the session's own process";
  fs::remove_all(folder);
#endif
}

// How std::terminate ends a run, by what it met, in a child of its own:
// what the run listed for removal goes, one line says why, and the status
// is 1 for a lack of memory, SIGABRT for a fault of the program. A child
// of the run that terminates leaves its parent's files alone.
enum class Cause { NoException, BadAlloc, KernelOutOfMemory, OtherException, InAForkedChild };

// What ends the thread that it runs on: an exception escaping a thread's
// function ends the process in std::terminate.
void NothingCatches(Cause cause) {
  if (cause == Cause::BadAlloc) throw std::bad_alloc();
  if (cause == Cause::KernelOutOfMemory) throw Standard_OutOfMemory("malloc failed");
  if (cause == Cause::OtherException) throw std::logic_error("a fault of the program");
  std::terminate();
}

[[noreturn]] void TerminateARun(const fs::path& file, const fs::path& said, Cause cause) {
  // An abort leaves no core file in the test's folder.
  const struct rlimit noCore {};
  ::setrlimit(RLIMIT_CORE, &noCore);
  const int err = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (err < 0 || ::dup2(err, STDERR_FILENO) < 0) std::_Exit(20);
  session::CleanUpOnTerminate("qxpe-session: out of memory while opening or transferring the model: part.step");
  const simhost::RemovedOnStop listed(file.string());
  std::ofstream(file) << "made";
  // The worker thread ends the process, as a geometry worker would.
  std::thread worker([cause] {
    if (cause != Cause::InAForkedChild) NothingCatches(cause);
    const pid_t child = ::fork();
    if (child == 0) NothingCatches(cause);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::_Exit(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT ? 21 : 22);
  });
  worker.join();
  std::_Exit(23);
}

TEST(SessionToolMemory, TerminateRemovesWhatTheRunMadeAndSaysMemoryWhenItWasMemory) {
  const fs::path folder = MakeUniqueTempFolder("qx-e2e-terminate-");
  struct Case {
    Cause cause;
    int ended;  // the exit status, or -signal
    std::string said;
    bool left;  // whether the listed file is left
  };
  const std::string memory = "qxpe-session: out of memory while opening or transferring the model: part.step\n";
  const Case cases[] = {
      // An exception that could not be made: std::terminate with none active.
      {Cause::NoException, 1, memory, false},
      {Cause::BadAlloc, 1, memory, false},
      {Cause::KernelOutOfMemory, 1, memory, false},
      {Cause::OtherException, -SIGABRT, "qxpe-session: unexpected failure: a fault of the program\n", false},
      {Cause::InAForkedChild, 21, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cause));
    const fs::path file = folder / "made";
    const fs::path said = folder / "said";
    const pid_t run = ::fork();
    ASSERT_GE(run, 0);
    if (run == 0) TerminateARun(file, said, c.cause);
    int status = 0;
    ASSERT_EQ(::waitpid(run, &status, 0), run);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), c.ended);
    EXPECT_EQ(FileText(said), c.said);
    EXPECT_EQ(fs::exists(file), c.left);
    fs::remove(file);
  }
  fs::remove_all(folder);
}

// A lack of memory is said as such whatever the module and the host made of
// it: the module's E_OUTOFMEMORY, or a lack a stand-in answered with a
// status before the module went on (here: to send no body).
TEST(SessionToolMemory, AFailedTransferIsSaidAsMemoryWhenMemoryRanShort) {
  session::SessionOptions options;
  options.model = "part.step";
  const std::string memory = "out of memory while transferring the model: part.step";
  simhost::Recording recording;
  EXPECT_EQ(session::DescribeFailure(E_OUTOFMEMORY, recording, options), memory);
  EXPECT_EQ(session::DescribeFailure(E_FAIL, recording, options), "the transfer failed (HRESULT 0x80004005)");
  simhost::EventRecord noBody;
  noBody.type = simhost::EventRecord::Type::Error;
  noBody.text = *simhost::MessageText(u"PI_ERR_NO_VAL_BOD");
  recording.events.push_back(noBody);
  simcommon::NoteMemoryShortage();
  EXPECT_EQ(session::DescribeFailure(E_FAIL, recording, options), memory);
  EXPECT_EQ(session::DescribeFailure(S_OK, recording, options), memory);
  simcommon::ForgetMemoryShortage();
}

}  // namespace
