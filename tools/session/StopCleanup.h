// What a run made is removed when a signal stops it. While a StopCleanup
// lives, every stop signal (simhost::IsStopSignal: SIGHUP, SIGINT, SIGQUIT,
// SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, the real-time signals, ...)
// first removes what simhost::RemovedOnStop lists (the session's folder,
// the output's file beside it while it is written), then ends the process
// by the same signal, so that its exit status says which. A signal the
// process was started with ignored stays ignored (nohup). SIGXFSZ is
// ignored: a write past the file size limit then fails and is reported, as
// a full disk is. Faults (SIGSEGV and kin) keep their own handlers.
//
// A stop may reach any thread (the geometry work runs on worker threads,
// some of them a library's own). Only the main thread, the one that made the
// guard, acts on it: on any other thread the handler passes the signal on to
// the main thread and returns. So the removal never runs while the main
// thread goes on making files, and a stop the main thread holds
// (simhost::StopsHeld, as once the output is in place) is held whichever
// thread it reached. In a child made by fork, which inherits the handler, a
// stop only ends the child: what the table lists is the parent's.
//
// The handler reads a fixed table and calls unlink, rmdir, tgkill and
// raise, which are safe in a signal handler.
#pragma once

namespace session {

class StopCleanup {
 public:
  // Ended: the outermost guard's end discards the stops the main thread
  // held, and puts its signal mask and the earlier handlers back.
  // ProcessEnd: the guard's end changes nothing, so that a stop held since
  // the output was put in place stays held until the process has ended.
  enum class Until { Ended, ProcessEnd };
  // Guards may nest; the outermost one sets the handlers. Made and ended
  // on the main thread.
  explicit StopCleanup(Until until = Until::Ended);
  ~StopCleanup();
  StopCleanup(const StopCleanup&) = delete;
  StopCleanup& operator=(const StopCleanup&) = delete;

 private:
  Until until_;
};

}  // namespace session
