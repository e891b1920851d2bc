/*
 * Runs the built session tool for end-to-end tests and reports how it ended. Start builds argv and
 * an environment whose only TMPDIR is the run's temporary folder. It routes standard output and
 * error to descriptors or to the "stdout" and "stderr" files in the test's folder, then spawns
 * with every signal at default and none blocked. Wait reaps the process, turns its status into a
 * number, and reads those two files back. It fails the test when standard error holds a sanitizer
 * line, which SanitizerReport finds line by line.
 */
#include "SessionToolRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

#include <gtest/gtest.h>

extern char** environ;

SessionToolRunner::SessionToolRunner(std::filesystem::path folder) : folder_(std::move(folder)) {
  // The run's TMPDIR points here, so it must exist before any Start.
  std::filesystem::create_directories(Temporary());
}

pid_t SessionToolRunner::Start(const std::vector<std::string>& arguments, const ToolStart& start) {
  std::vector<std::string> all = {start.program.empty() ? std::string(QX_SESSION_TOOL) : start.program};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into the strings of `all`, so `all` must stay unchanged until posix_spawn has run.
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const std::string temporary = start.temporaryFolder.empty() ? Temporary().string() : start.temporaryFolder;
  // An inherited TMPDIR is dropped below, so the child sees exactly one.
  std::vector<std::string> variables = {"TMPDIR=" + temporary};
  for (char** e = environ; *e; ++e)
    if (!std::string(*e).starts_with("TMPDIR=")) variables.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  // A report file this run does not write holds nothing of an earlier run.
  const auto closed = [&start](int fd) {
    return std::find(start.closed.begin(), start.closed.end(), fd) != start.closed.end();
  };
  // When output goes to a descriptor or is closed, Wait would otherwise read an earlier run's file
  // instead of "".
  if (start.out >= 0 || closed(1)) std::filesystem::remove(folder_ / "stdout");
  if (start.err >= 0 || closed(2)) std::filesystem::remove(folder_ / "stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (start.out >= 0) {
    posix_spawn_file_actions_adddup2(&actions, start.out, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, (folder_ / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  if (start.err >= 0) {
    posix_spawn_file_actions_adddup2(&actions, start.err, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, (folder_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  // File actions run in order, so the opens and dup2s above happen before these closes and before
  // the chdir.
  for (const int fd : start.closed) posix_spawn_file_actions_addclose(&actions, fd);
  posix_spawn_file_actions_addchdir_np(&actions,
                                      start.workingFolder.empty() ? folder_.c_str() : start.workingFolder.c_str());
  // An ignored signal stays ignored across exec unless set to default, and
  // limits are inherited: both are set here for the moment of the start.
  struct sigaction previous {};
  // `previous` is only filled when SIGPIPE is ignored here; the same flag guards its restore after
  // the spawn.
  if (start.pipeSignalIgnored) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
  }
  struct rlimit before {};
  ::getrlimit(RLIMIT_FSIZE, &before);
  // A limit of 0 leaves the inherited RLIMIT_FSIZE untouched.
  if (start.fileSizeLimit > 0) {
    struct rlimit limited = before;
    limited.rlim_cur = start.fileSizeLimit;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  }
  // Every other signal starts as default, whatever the test was started with.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  ::sigfillset(&defaults);
  // SIGPIPE is left out so the ignore set above survives the exec; every other signal is reset.
  if (start.pipeSignalIgnored) ::sigdelset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  ::sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  // On failure the test goes on, and the returned pid stays 0.
  EXPECT_EQ(::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()), 0);
  posix_spawnattr_destroy(&attributes);
  // Restored at once, so only the child starts under the lowered limit.
  if (start.fileSizeLimit > 0) ::setrlimit(RLIMIT_FSIZE, &before);
  if (start.pipeSignalIgnored) ::sigaction(SIGPIPE, &previous, nullptr);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

ToolOutcome SessionToolRunner::Wait(pid_t pid) const {
  int status = 0;
  pid_t ended = 0;
  // A signal to the test process can interrupt waitpid, so it is retried.
  do ended = ::waitpid(pid, &status, 0);
  while (ended < 0 && errno == EINTR);
  EXPECT_EQ(ended, pid) << "the run could not be waited for: " << std::strerror(errno);
  ToolOutcome outcome;
  // For example, exit status 3 gives 3, and a run ended by SIGTERM gives -15.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  outcome.out = FileText(folder_ / "stdout");
  outcome.err = FileText(folder_ / "stderr");
  // Checked whatever the status, so a run expected to fail still fails the test on a sanitizer
  // report.
  if (const std::string report = SanitizerReport(outcome.err); !report.empty())
    ADD_FAILURE() << "a sanitizer reported: " << report << "\nits standard error:\n" << outcome.err;
  return outcome;
}

namespace {

// "==12345==ERROR: AddressSanitizer: ..." and LeakSanitizer's alike.
bool IsSanitizerError(std::string_view line) {
  if (!line.starts_with("==")) return false;
  const std::size_t end = line.find("==", 2);
  // end == 2 rejects "====", which has no digits between the markers.
  if (end == std::string_view::npos || end == 2) return false;
  for (const char c : line.substr(2, end - 2))
    if (c < '0' || c > '9') return false;
  const std::string_view rest = line.substr(end + 2);
  return rest.starts_with("ERROR: AddressSanitizer") || rest.starts_with("ERROR: LeakSanitizer");
}

// UndefinedBehaviorSanitizer's "FILE:LINE:COLUMN: runtime error: ...": the
// words before it are one place, never the tool's own sentence.
bool IsRuntimeError(std::string_view line) {
  const std::size_t at = line.find(": runtime error: ");
  // The text before the marker must have no space, so "the reader: runtime error: x" does not
  // match.
  return at != std::string_view::npos && at > 0 && line.substr(0, at).find(' ') == std::string_view::npos;
}

bool IsSanitizerSummary(std::string_view line) {
  for (const std::string_view name : {"AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer"})
    if (line.starts_with("SUMMARY: ") && line.substr(9).starts_with(name)) return true;
  return false;
}

}  // namespace

std::string SanitizerReport(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    // The last line may lack '\n': find gives npos, and min clamps it to the text's size.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line(text.data() + start, end - start);
    if (IsSanitizerError(line) || IsRuntimeError(line) || IsSanitizerSummary(line)) return std::string(line);
    start = end + 1;
  }
  return {};
}

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // directory_iterator's order is unspecified; sorting lets tests compare against fixed lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  // A missing file yields "".
  text << in.rdbuf();
  return text.str();
}
