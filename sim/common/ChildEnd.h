// How a child process ended, as its parent learned it: one way, with what
// that way tells, as a process library reports a child's termination.
#pragma once

namespace simcommon {

struct ChildEnd {
  enum class Way {
    kNotStarted,  // no child could be made (error: errno)
    kExited,      // it exited (status)
    kSignalled,   // a signal ended it (signal, coreWithheld)
    // Someone else took its end (SIGCHLD ignored, or a handler that reaps
    // every child): nothing more is known.
    kReapedElsewhere,
    // Its parent ended it, for a reason of the parent's: its answer would
    // have passed its bound, or could not be read (error: errno).
    kAnswerTooLarge,
    kAnswerUnreadable,
  };

  Way way = Way::kReapedElsewhere;
  int error = 0;
  int status = 0;
  int signal = 0;
  // The parent's limit would have let a crash by that signal write a core
  // file, and none was written.
  bool coreWithheld = false;
  // Its answer's pipe ended inside a frame.
  bool cut = false;

  bool ExitedWith(int exitStatus) const { return way == Way::kExited && status == exitStatus; }
};

}  // namespace simcommon
