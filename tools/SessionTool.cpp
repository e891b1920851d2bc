// qxpe-session: runs one whole transfer session on a model, the way the host
// and the CAD program would, shows its progress, and writes the host's output.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "sim/common/HandledOutOfMemory.h"
#include "sim/common/PrintableBytes.h"
#include "tools/ProgressView.h"
#include "tools/session/SessionHelp.h"
#include "tools/session/SessionRun.h"
#include "tools/session/StandardDescriptors.h"
#include "tools/session/StopCleanup.h"
#include "tools/session/TerminateCleanup.h"

namespace {

constexpr int kTransferFailed = 1;
constexpr int kBadUsage = 2;

// One line on the standard error, whatever bytes the message carries.
void Say(const std::string& message) {
  std::fprintf(stderr, "qxpe-session: %s\n", simcommon::PrintableLine(message).c_str());
}

// A mistake of the command line, with where to look, in its one line.
int UsageError(const std::string& error) {
  Say(error + " (run qxpe-session --help for usage)");
  return kBadUsage;
}

std::string OutputName(const session::SessionResult& result) {
  if (result.outputStream == STDOUT_FILENO) return "the standard output";
  if (result.outputStream == STDERR_FILENO) return "the standard error";
  return simcommon::PrintableLine(result.outputPath);
}

void PrintSummary(std::FILE* out, const session::SessionResult& result) {
  if (result.summary) {
    const session::SessionSummary& s = *result.summary;
    std::fprintf(out, "parts %d, bodies %d, faces %d, edges %d, vertices %d, parameters %d, named selections %d\n",
                 s.parts, s.bodies, s.faces, s.edges, s.vertices, s.parameters, s.namedSelections);
    std::fprintf(out, "host parts:\n%s", session::FormatPartTree(s).c_str());
  }
  if (result.refresh)
    std::fprintf(out, "refresh: %s\n", simcommon::PrintableLine(session::FormatRefreshSummary(*result.refresh)).c_str());
  std::fprintf(out, "output: %s\n", OutputName(result).c_str());
}

void PrintTimings(std::FILE* out, const session::SessionTimings& t) {
  std::fprintf(out, "time opening the model  %8.3f s  (read %.3f s, build %.3f s)\n", t.open, t.read, t.open - t.read);
  std::fprintf(out, "time transfer           %8.3f s\n", t.transfer);
  std::fprintf(out, "time mass properties    %8.3f s\n", t.massProperties);
  std::fprintf(out, "time saving the output  %8.3f s\n", t.save);
}

// A run whose report could not be written (its reader gone, with SIGPIPE
// ignored, or the disk full) did not succeed.
int ReportWritten(std::FILE* report, int status) {
  if (std::fflush(report) == 0 && !std::ferror(report)) return status;
  std::fprintf(stderr, "qxpe-session: the report could not be written to the standard %s: %s\n",
               report == stdout ? "output" : "error", std::strerror(errno));
  return status == 0 ? kTransferFailed : status;
}

// The exit status of a session that ran, after its report.
int Report(std::FILE* report, const session::SessionResult& result, const session::SessionOptions& options) {
  // A model or output that can't be used is no mistake of the command line.
  if (!result.error.empty()) {
    Say(result.error);
    return kTransferFailed;
  }
  if (!result.refreshError.empty()) {
    Say(result.refreshError);
    return kBadUsage;
  }
  // A transfer that ended with errors still wrote its output: it is shown,
  // and the run failed all the same. The errors were shown as they came.
  if (SUCCEEDED(result.hr)) PrintSummary(report, result);
  if (options.timings) PrintTimings(report, result.timings);
  if (result.failure.empty()) return 0;
  Say(result.failure);
  return kTransferFailed;
}

// The output where the line names none, as the environment gives it.
std::string DefaultOutput() {
  const char* given = std::getenv("QX_SESSION_DEFAULT_OUTPUT");
  return given ? given : "";
}

int Run(const std::vector<std::string>& arguments) {
  const session::ParsedOptions parsed = session::ParseArguments(arguments, DefaultOutput());
  if (parsed.help) {
    std::fputs(session::Usage().c_str(), stdout);
    std::fputs(session::SettingsHelp().c_str(), stdout);
    return ReportWritten(stdout, 0);
  }
  if (!parsed.options) return UsageError(parsed.error);

  session::JudgedSession judged = session::JudgeSession(*parsed.options);
  // The output written through the standard output has it to itself: the
  // progress and the summary go to the standard error instead.
  std::FILE* report = judged.OutputStream() == STDOUT_FILENO ? stderr : stdout;
  ProgressView view(report, ::isatty(::fileno(report)) != 0);
  const session::SessionResult result = session::RunSession(*parsed.options, std::move(judged), view);
  view.Finish();
  return ReportWritten(report, Report(report, result, *parsed.options));
}

// The line for a lack of memory that the run can't place: it met an
// exception nobody caught, or one that could not be made.
std::string OutOfMemoryLine(const std::vector<std::string>& arguments) {
  const session::ParsedOptions parsed = session::ParseArguments(arguments);
  if (!parsed.options) return "out of memory";
  return "out of memory while opening or transferring the model: " + parsed.options->model;
}

// A library's own start, before main, allocates too, and one whose
// allocation fails ends in std::terminate: that is said as memory, in one
// line; anything else there ends as the C++ library ends it. Set before any
// library starts; main sets its own handler.
[[noreturn]] void TerminatedStarting() {
  if (simcommon::OutOfMemoryIsTheCause()) {
    constexpr std::string_view kLine = "qxpe-session: out of memory while starting\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kLine.data(), kLine.size());
    ::_exit(1);
  }
  __gnu_cxx::__verbose_terminate_handler();
  std::abort();
}
void WatchTheStart(int, char**, char**) { std::set_terminate(TerminatedStarting); }
[[gnu::used, gnu::section(".preinit_array")]] void (*watchTheStart)(int, char**, char**) = WatchTheStart;

}  // namespace

int main(int argc, char** argv) {
  if (!session::OpenStandardDescriptors()) {
    Say("a closed standard descriptor could not be opened on /dev/null: " + std::string(std::strerror(errno)));
    return kTransferFailed;
  }
  // Started with SIGCHLD ignored (a supervisor, a shell's `trap '' CHLD`),
  // the system would reap the run's children itself, and how they ended
  // would be lost to the run.
  ::signal(SIGCHLD, SIG_DFL);
  // Until the output is in place, a stop removes what the run made; from
  // then on it is held to the end of the process.
  const session::StopCleanup stops(session::StopCleanup::Until::ProcessEnd);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::string outOfMemory = OutOfMemoryLine(arguments);
  session::CleanUpOnTerminate("qxpe-session: " + outOfMemory);
  try {
    return Run(arguments);
  } catch (...) {
    // A lack of memory is said as such wherever it was met, also where what
    // met it answered with a status and this exception came of that.
    const std::string what = session::HandledExceptionText();
    if (simcommon::OutOfMemoryIsTheCause())
      Say(outOfMemory);
    else
      Say(what.empty() ? "unexpected failure" : what);
  }
  return kTransferFailed;
}
