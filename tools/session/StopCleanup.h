// What a run made is removed when a signal stops it. While a StopCleanup
// lives, every signal that would end the process (SIGHUP, SIGINT, SIGQUIT,
// SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, the real-time signals, ...)
// first removes the paths listed with RemovedOnStop and the file an output
// replacement is writing, then ends the process by the same signal, so that
// its exit status says which. A signal the process was started with ignored
// stays ignored (nohup). SIGXFSZ is ignored: a write past the file size limit
// then fails and is reported, as a full disk is. Faults (SIGSEGV and kin) keep
// their own handlers.
//
// The handler only reads a fixed table and calls unlink and rmdir, which are
// safe in a signal handler.
#pragma once

#include <filesystem>

namespace session {

class StopCleanup {
 public:
  // Guards may nest; the outermost one sets the handlers and puts the
  // earlier ones back. Made and ended on the main thread.
  StopCleanup();
  ~StopCleanup();
  StopCleanup(const StopCleanup&) = delete;
  StopCleanup& operator=(const StopCleanup&) = delete;
};

// Lists a file or folder to remove on a stop while it lives. List a path
// before making it, so that no moment leaves it made and unlisted (removing
// what is not there yet does nothing). A folder goes once what it holds has
// gone, in whatever order they were listed.
class RemovedOnStop {
 public:
  // Throws std::length_error when the table is full.
  explicit RemovedOnStop(const std::filesystem::path& path);
  ~RemovedOnStop();
  RemovedOnStop(const RemovedOnStop&) = delete;
  RemovedOnStop& operator=(const RemovedOnStop&) = delete;

 private:
  int slot_ = -1;
};

}  // namespace session
