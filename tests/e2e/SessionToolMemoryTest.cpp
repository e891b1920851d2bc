// The session tool short of memory, in its own process (its worker threads
// included) once the STEP reader's process has read the file, or in the
// reader's process alone: wherever the run met the lack (the read, the
// model's build, the mass properties' workers, the transfer, the host's
// save), it ends whole with every face, or says so in one line, exits 1,
// leaves no session folder and no partly written output, and an old output
// stays as it was. The limits on the whole run start above what the reader
// took in a run without one, so that they fall after the read on any
// machine. Memory is said only where it ran short: std::terminate with no
// exception is a fault of the program.
#include <gtest/gtest.h>

#include <Standard_OutOfMemory.hxx>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// The largest address space the run's STEP reader took, in bytes, as the
// reader's own notice says it (QX_SIM_STEP_READER_FAULT=peak); 0 without one.
std::size_t ReaderPeakIn(const std::string& err) {
  const std::string notice = "warning: the reader's process took at most ";
  const std::size_t at = err.find(notice);
  return at == std::string::npos ? 0 : std::stoul(err.substr(at + notice.size())) << 10;
}

// "faces N" of the summary's totals; empty when it has none.
std::string FacesOf(const std::string& out) {
  const std::size_t at = out.find(", faces ");
  return at == std::string::npos ? std::string() : out.substr(at + 2, out.find(',', at + 2) - at - 2);
}

// A part of some megabytes, its run without a limit (how large its reader's
// address space grew, how many faces it sent), and runs under limits, each
// of which ends whole with every face, or says in one line that memory ran
// out (exit 1), and leaves no session folder, no partly written output, and
// an old output as it was.
class LimitedRuns {
 public:
  explicit LimitedRuns(int solids) : folder_(MakeUniqueTempFolder("qx-e2e-memory-")), tool_(folder_) {
    WriteLoftedPart((folder_ / "part.step").string(), solids);
    ::setenv("QX_SIM_STEP_READER_FAULT", "peak", 1);
    const ToolOutcome whole = tool_.Run(kRun);
    ::unsetenv("QX_SIM_STEP_READER_FAULT");
    EXPECT_EQ(whole.status, 0) << whole.err;
    readerPeak_ = ReaderPeakIn(whole.err);
    faces_ = FacesOf(whole.out);
  }
  ~LimitedRuns() { fs::remove_all(folder_); }
  LimitedRuns(const LimitedRuns&) = delete;
  LimitedRuns& operator=(const LimitedRuns&) = delete;

  std::size_t ReaderGrewTo() const { return readerPeak_; }

  // One run: the tool with its arguments after `before`, started as `start`
  // says. Whether it ended whole; `said` is the line of one that did not.
  bool EndsWhole(std::vector<std::string> before, const ToolStart& start, std::string& said) {
    std::ofstream(folder_ / "out.json", std::ios::binary) << kOld;
    before.insert(before.end(), kRun.begin(), kRun.end());
    const ToolOutcome outcome = tool_.Run(before, start);
    EXPECT_EQ(NamesIn(tool_.Temporary()), std::vector<std::string>{});
    EXPECT_EQ(NamesIn(folder_), (std::vector<std::string>{"out.json", "part.step", "stderr", "stdout", "tmp"}));
    if (outcome.status == 0) {
      EXPECT_EQ(FacesOf(outcome.out), faces_) << outcome.out;
      EXPECT_TRUE(FileText(folder_ / "out.json").starts_with("{"));
      return true;
    }
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_EQ(FileText(folder_ / "out.json"), kOld);
    EXPECT_TRUE(outcome.err.starts_with("qxpe-session: out of memory ")) << outcome.err;
    EXPECT_TRUE(outcome.err.ends_with(": part.step\n")) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    said = outcome.err;
    return false;
  }

 private:
  const std::vector<std::string> kRun = {"--model", "part.step", "--output", "out.json"};
  const std::string kOld = "the output of an earlier run\n";
  fs::path folder_;
  SessionToolRunner tool_;
  std::size_t readerPeak_ = 0;
  std::string faces_;
};

TEST(SessionToolMemory, ShortOfMemoryAfterTheReadIsOneLineExitOneAndNothingLeft) {
#ifdef QX_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
#else
  LimitedRuns runs(64);
  ASSERT_GT(runs.ReaderGrewTo(), 0u);
  int shortInTheSession = 0;
  bool whole = false;
  // Upwards until the run ends whole: every limit below that is short.
  for (std::size_t limit = runs.ReaderGrewTo() + (8u << 20); !whole && limit < runs.ReaderGrewTo() + (512u << 20);
       limit += 8u << 20) {
    SCOPED_TRACE("ulimit -v " + std::to_string(limit >> 10));
    const std::string limited = "ulimit -v " + std::to_string(limit >> 10) + " && exec \"$0\" \"$@\"";
    std::string said;
    whole = runs.EndsWhole({"-c", limited, QX_SESSION_TOOL}, {.program = "/bin/sh"}, said);
    if (!whole && said.find("reading the STEP file") == std::string::npos) ++shortInTheSession;
  }
  EXPECT_TRUE(whole) << "no limit let the run end whole";
  EXPECT_GT(shortInTheSession, 0) << "no limit was short in the session's own process";
#endif
}

// The STEP reader's process short of memory, limited alone (the test hook
// QX_SIM_STEP_READER_LIMIT), from below the address space it starts with up
// to a limit that lets it read the whole part: every run ends whole or says
// that memory ran out reading the file; never a model built from what a
// reader that ran short answered (it may catch its lack and answer with
// what it had).
TEST(SessionToolMemory, ShortOfMemoryInTheReaderIsOneLineExitOneAndNothingLeft) {
#ifdef QX_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
#else
  LimitedRuns runs(40);
  ASSERT_GT(runs.ReaderGrewTo(), 0u);
  int shortRuns = 0;
  bool whole = false;
  for (std::size_t limit = runs.ReaderGrewTo() - (40u << 20); !whole && limit < runs.ReaderGrewTo() + (64u << 20);
       limit += 4u << 20) {
    SCOPED_TRACE("the reader's address space limited to " + std::to_string(limit >> 10) + " KB");
    ::setenv("QX_SIM_STEP_READER_LIMIT", std::to_string(limit >> 10).c_str(), 1);
    std::string said;
    whole = runs.EndsWhole({}, {}, said);
    ::unsetenv("QX_SIM_STEP_READER_LIMIT");
    if (whole) continue;
    ++shortRuns;
    EXPECT_EQ(said, "qxpe-session: out of memory reading the STEP file: part.step\n");
  }
  EXPECT_TRUE(whole) << "no limit let the reader read the whole part";
  EXPECT_GT(shortRuns, 0) << "no limit left the reader short";
#endif
}

// How std::terminate ends a run, by what it met, in a child of its own:
// what the run listed for removal goes, one line says why, and the status
// is 1 for a lack of memory, SIGABRT for a fault of the program. A child
// of the run that terminates leaves its parent's files alone.
enum class Cause {
  NoException,
  AfterAFailedAllocation,
  BadAlloc,
  KernelOutOfMemory,
  OtherException,
  InAForkedChild
};

// More than any allocator gives: a request for it fails at once.
volatile std::size_t unmet = SIZE_MAX / 4;
void* volatile given = nullptr;

// What ends the thread that it runs on: an exception escaping a thread's
// function ends the process in std::terminate; so does, with no exception,
// a pure virtual call, or an exception that could not be made once an
// allocation failed.
void NothingCatches(Cause cause) {
  if (cause == Cause::BadAlloc) throw std::bad_alloc();
  if (cause == Cause::KernelOutOfMemory) throw Standard_OutOfMemory("malloc failed");
  if (cause == Cause::OtherException) throw std::logic_error("a fault of the program");
  if (cause == Cause::AfterAFailedAllocation) given = std::malloc(unmet);
  std::terminate();
}

[[noreturn]] void TerminateARun(const fs::path& file, const fs::path& said, Cause cause) {
  // An abort leaves no core file in the test's folder.
  const struct rlimit noCore {};
  ::setrlimit(RLIMIT_CORE, &noCore);
  const int err = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (err < 0 || ::dup2(err, STDERR_FILENO) < 0) std::_Exit(20);
  simcommon::ForgetMemoryShortage();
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
      {Cause::NoException, -SIGABRT, "qxpe-session: unexpected failure\n", false},
#ifndef QX_SANITIZED  // their allocator reports a request it can't meet as an error of its own
      {Cause::AfterAFailedAllocation, 1, memory, false},
#endif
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
// status before the module went on (here: to send no body). A transfer that
// succeeded is a success, whatever ran short on the way.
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
  EXPECT_EQ(session::DescribeFailure(S_OK, simhost::Recording{}, options), "");
  EXPECT_EQ(session::DescribeFailure(S_OK, recording, options), "");
  simcommon::ForgetMemoryShortage();
}

}  // namespace
