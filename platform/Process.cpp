/*
 * Starts programs with posix_spawn and hands out process and thread handles that are heap records
 * kept in one set under one mutex; a handle is valid only while it is in that set.
 * GetExitCodeProcess, WaitForSingleObject and CloseHandle poll waitpid and cache the exit status
 * in the record once the process is reaped. Processes whose handle is closed while they run, or
 * that are started without an info record, go to an orphan set that each later start reaps without
 * blocking. Each start that passes the path check is logged for tests.
 */
#include "platform/Process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <thread>

#include "platform/LastError.h"
#include "platform/PathMapping.h"
#include "platform/TextConversion.h"

extern char** environ;

namespace {

// What a process or thread handle stands for.
struct HandleRecord {
  pid_t pid = 0;
  // The thread record shares the process's pid; every call except CloseHandle rejects it.
  bool isThread = false;
  bool reaped = false;
  // Stays STILL_ACTIVE until Poll reaps the process.
  DWORD exitCode = STILL_ACTIVE;
};

std::mutex mutex;
std::set<HandleRecord*> handles;
std::set<pid_t> orphans;  // closed before they ended; reaped later
std::vector<std::vector<std::u16string>> started;

DWORD ExitCodeOf(int status) {
  if (WIFEXITED(status)) return static_cast<DWORD>(WEXITSTATUS(status));
  // A process killed by signal 9 reports 137.
  if (WIFSIGNALED(status)) return 128u + static_cast<DWORD>(WTERMSIG(status));
  return 1;
}

void ReapOrphans() {
  for (auto it = orphans.begin(); it != orphans.end();) {
    int status;
    const pid_t r = ::waitpid(*it, &status, WNOHANG);
    // An orphan is dropped once reaped, or when ECHILD shows it can no longer be waited on;
    // otherwise it is kept for the next pass.
    it = (r == *it || (r < 0 && errno == ECHILD)) ? orphans.erase(it) : std::next(it);
  }
}

// Polls (or waits for) the end of the process; true when it has ended.
bool Poll(HandleRecord* h, bool block) {
  if (h->reaped) return true;
  int status = 0;
  const pid_t r = ::waitpid(h->pid, &status, block ? 0 : WNOHANG);
  if (r == h->pid) {
    h->reaped = true;
    h->exitCode = ExitCodeOf(status);
    return true;
  }
  // When waitpid gives ECHILD, the record is marked ended with exit code 1.
  if (r < 0 && errno == ECHILD) {
    h->reaped = true;
    h->exitCode = 1;
    return true;
  }
  return false;
}

HandleRecord* Find(HANDLE handle) {
  // The set is checked before any field is read, so a closed or unknown handle gives null without
  // being dereferenced.
  auto* h = static_cast<HandleRecord*>(handle);
  return handles.count(h) ? h : nullptr;
}

}  // namespace

namespace platform {

std::vector<std::u16string> SplitCommandLine(std::u16string_view line) {
  std::vector<std::u16string> args;
  std::size_t i = 0;
  // blank is false past the end, so every loop that uses it stops at the end of the line.
  auto blank = [&](std::size_t k) { return k < line.size() && (line[k] == u' ' || line[k] == u'\t'); };
  while (blank(i)) ++i;
  if (i >= line.size()) return args;
  // The program name: up to the closing quote, or up to a blank; backslashes are plain.
  std::u16string program;
  if (line[i] == u'"') {
    ++i;
    while (i < line.size() && line[i] != u'"') program += line[i++];
    // Skips the closing quote; an unclosed quote takes the rest of the line as the program name.
    if (i < line.size()) ++i;
  } else {
    while (i < line.size() && !blank(i)) program += line[i++];
  }
  args.push_back(program);
  // Further arguments: 2n backslashes and a quote give n backslashes and
  // toggle quoting; 2n+1 give n backslashes and a literal quote; "" inside
  // quotes gives a literal quote.
  while (true) {
    while (blank(i)) ++i;
    if (i >= line.size()) break;
    std::u16string arg;
    bool quoted = false;
    while (i < line.size() && (quoted || !blank(i))) {
      std::size_t slashes = 0;
      while (i < line.size() && line[i] == u'\\') ++slashes, ++i;
      if (i < line.size() && line[i] == u'"') {
        // For a\\\"b, three backslashes before the quote give one backslash and, being odd, a
        // literal quote: a\"b. For "x""y" the doubled quote inside quotes gives x"y.
        arg.append(slashes / 2, u'\\');
        if (slashes % 2 == 1) {
          arg += u'"';
          ++i;
        } else if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
          arg += u'"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        // Backslashes not followed by a quote are kept as they are; the next character is then
        // taken unless it is a blank that ends the argument.
        arg.append(slashes, u'\\');
        if (i < line.size() && (quoted || !blank(i))) arg += line[i++];
      }
    }
    args.push_back(arg);
  }
  return args;
}

BOOL StartProcess(const std::vector<std::u16string>& argv, PROCESS_INFORMATION* info) {
  if (info) *info = PROCESS_INFORMATION{};
  // Relative program names are refused with file-not-found before anything is converted or
  // spawned.
  if (argv.empty() || !IsAbsoluteWindowsPath(argv[0])) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  std::vector<std::string> narrow;
  // Only the program path is mapped to POSIX; the other arguments are passed as UTF-8 unchanged.
  narrow.push_back(ToPosixPath(argv[0]));
  for (std::size_t k = 1; k < argv.size(); ++k) narrow.push_back(ToUtf8(argv[k]));
  std::vector<char*> args;
  for (auto& a : narrow) args.push_back(a.data());
  args.push_back(nullptr);

  std::lock_guard lock(mutex);
  ReapOrphans();
  // Recorded before spawning, so a failed spawn is still listed.
  started.push_back(argv);
  pid_t pid = 0;
  // posix_spawn, not posix_spawnp: the program is never searched for.
  const int err = ::posix_spawn(&pid, narrow[0].c_str(), nullptr, nullptr, args.data(), environ);
  if (err != 0) {
    SetLastError(err == ENOENT ? ERROR_FILE_NOT_FOUND : err == EACCES ? ERROR_ACCESS_DENIED : ERROR_BAD_FORMAT);
    return FALSE;
  }
  auto* process = new HandleRecord{pid, false, false, STILL_ACTIVE};
  auto* thread = new HandleRecord{pid, true, false, STILL_ACTIVE};
  handles.insert(process);
  handles.insert(thread);
  if (info) {
    info->hProcess = process;
    info->hThread = thread;
    info->dwProcessId = static_cast<DWORD>(pid);
    info->dwThreadId = static_cast<DWORD>(pid);
  } else {
    handles.erase(process);
    handles.erase(thread);
    delete process;
    delete thread;
    orphans.insert(pid);
  }
  return TRUE;
}

std::vector<std::vector<std::u16string>> StartedProcesses() {
  std::lock_guard lock(mutex);
  return started;
}

void ClearStartedProcesses() {
  std::lock_guard lock(mutex);
  started.clear();
}

}  // namespace platform

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, SECURITY_ATTRIBUTES*, SECURITY_ATTRIBUTES*, BOOL,
                    DWORD, void* environment, LPCWSTR currentDirectory, STARTUPINFOW*,
                    PROCESS_INFORMATION* processInformation) {
  // A separate environment or working folder is refused, as is a call with neither a program name
  // nor a command line.
  if (environment || currentDirectory || (!applicationName && !commandLine)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<std::u16string> argv =
      commandLine ? platform::SplitCommandLine(commandLine) : std::vector<std::u16string>{};
  // applicationName replaces the first parsed argument and keeps the rest; with no command line it
  // becomes the only argument.
  if (applicationName) {
    if (argv.empty())
      argv.push_back(applicationName);
    else
      argv[0] = applicationName;
  }
  return platform::StartProcess(argv, processInformation);
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode) {
  std::lock_guard lock(mutex);
  HandleRecord* h = Find(process);
  if (!h || h->isThread || !exitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Poll's result is not needed: a running process leaves exitCode at STILL_ACTIVE.
  Poll(h, false);
  *exitCode = h->exitCode;
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  std::unique_lock lock(mutex);
  HandleRecord* h = Find(handle);
  if (!h || h->isThread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  // INFINITE blocks in waitpid while the mutex is held, so other handle calls wait until it
  // returns.
  if (milliseconds == INFINITE) return Poll(h, true) ? WAIT_OBJECT_0 : WAIT_FAILED;
  // waited counts 5 ms sleeps, not elapsed time: for 12 ms it polls at 0, 5, 10 and 15 before
  // WAIT_TIMEOUT; for 0 it polls once.
  for (DWORD waited = 0;; waited += 5) {
    if (Poll(h, false)) return WAIT_OBJECT_0;
    if (waited >= milliseconds) return WAIT_TIMEOUT;
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    lock.lock();
    // The mutex was released during the sleep and the handle may have been closed meanwhile, so it
    // is looked up again.
    if (!Find(handle)) return WAIT_FAILED;
  }
}

BOOL CloseHandle(HANDLE handle) {
  std::lock_guard lock(mutex);
  HandleRecord* h = Find(handle);
  if (!h) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A process that is still running has its pid kept in the orphan set so it is reaped later;
  // thread records and reaped processes are simply freed.
  if (!h->isThread && !Poll(h, false)) orphans.insert(h->pid);
  handles.erase(h);
  delete h;
  return TRUE;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }
