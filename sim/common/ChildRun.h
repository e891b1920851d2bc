// A piece of work run in a child process of its own (a fork), so that
// whatever befalls it (a fault, an abort, a library that runs out of memory
// or loops on its stack) ends that process and never the caller's. The
// child answers through a pipe in frames; the caller gets every whole frame
// and how the child ended.
//
// The child ends when its parent does (it is killed), starts with the
// default action for every signal but the faults (whose handlers, such as
// a sanitizer's, stay), writes nothing to the standard output, and never
// runs the parent's exit handlers or flushes its buffers: it leaves by
// _exit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct ChildFrame {
  char kind = 0;
  std::string bytes;
};

// What the work in the child sends back.
class ChildChannel {
 public:
  explicit ChildChannel(int fd) : fd_(fd) {}
  // One frame; whether it was written whole (the parent may be gone).
  bool Send(char kind, std::string_view bytes);

 private:
  int fd_;
};

struct ChildAnswer {
  std::vector<ChildFrame> frames;  // the whole ones, in order
  bool cut = false;                // the pipe ended inside a frame
  bool started = true;             // false: no child could be made (see startError)
  std::string startError;
  // How the child ended: by exit with its status, or by a signal.
  bool exited = false;
  int status = 0;
  int signal = 0;
};

// The status of a child whose work let an exception out.
constexpr int kChildUncaught = 70;

// Runs the work in a child, which exits 0 when it returns, and waits for it.
// In a build with the sanitizers, a sanitizer's report in the child ends the
// caller too (abort), so that the test that met it fails.
ChildAnswer RunInChild(const std::function<void(ChildChannel&)>& work);

// A signal a fault raises in the process itself (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT, SIGTRAP, SIGSYS), whose handler the child keeps.
bool IsFaultSignal(int signal);

// "SIGSEGV" for SIGSEGV, "signal 42" for one without a name.
std::string SignalName(int signal);

}  // namespace sim
