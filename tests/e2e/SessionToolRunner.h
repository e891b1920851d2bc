// The built session tool run as its users run it: the arguments exactly as
// given (no shell), its working folder and temporary folder inside a test's
// folder, what it prints to files there, and its exit status. A sanitizer's
// report in what it printed to its standard error (AddressSanitizer,
// LeakSanitizer, UndefinedBehaviorSanitizer) fails the test that ran it,
// whatever exit status the test expects: under the sanitizer build the tool
// runs with the sanitizers' options from the environment.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

struct ToolOutcome {
  int status = -1;  // the exit status, or -signal when a signal ended it
  std::string out;
  std::string err;
};

// How a run is started, beside its arguments.
struct ToolStart {
  // The program run instead of the tool (a shell that starts it, say);
  // the tool when empty.
  std::string program{};
  // Its standard output: this descriptor (a pipe's end), else a file.
  int out = -1;
  // Its standard error: this descriptor, else a file.
  int err = -1;
  // Descriptors it is started without (0, 1 or 2), as `>&-` starts it.
  std::vector<int> closed{};
  // Its temporary folder (TMPDIR), when not the test's own "tmp" folder.
  std::string temporaryFolder{};
  // Started with SIGPIPE ignored, as some shells and services start programs.
  bool pipeSignalIgnored = false;
  // The largest file it may write, in bytes (RLIMIT_FSIZE); none when 0.
  unsigned long fileSizeLimit = 0;
  // Its working folder, when not the test's folder.
  std::string workingFolder{};
};

class SessionToolRunner {
 public:
  // The folder of the test: the tool works in it, with "tmp" in it as its
  // temporary folder.
  explicit SessionToolRunner(std::filesystem::path folder);

  pid_t Start(const std::vector<std::string>& arguments, const ToolStart& start = {});
  // Waits for the run's end, however long it takes: the test's own time
  // limit (tests/CMakeLists.txt) ends a run that never ends.
  ToolOutcome Wait(pid_t pid) const;
  ToolOutcome Run(const std::vector<std::string>& arguments, const ToolStart& start = {}) {
    return Wait(Start(arguments, start));
  }

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path Temporary() const { return folder_ / "tmp"; }

 private:
  std::filesystem::path folder_;
};

// The first line of a sanitizer's report in the text; empty when it holds
// none.
std::string SanitizerReport(const std::string& text);

// The names in a folder, sorted.
std::vector<std::string> NamesIn(const std::filesystem::path& folder);
// A file's whole text ("" when it can't be read).
std::string FileText(const std::filesystem::path& path);
