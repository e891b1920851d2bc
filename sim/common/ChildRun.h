// A piece of work run in a child process of its own (a fork), so that
// whatever befalls it (a fault, an abort, a library that runs out of memory
// or loops on its stack) ends that process and never the caller's. The
// child answers through a pipe in frames (ChildFrames.h), which the caller
// takes one by one as they come; then it learns how the child ended.
//
// The child ends when its parent does (it is killed), starts with the
// default action for every signal but the faults (whose handlers, such as
// a sanitizer's, stay), gives up core dumps, writes nothing to the standard
// output or error (but a sanitizer's reports), and never runs the parent's
// exit handlers or flushes its buffers: it leaves by _exit. The descriptors
// it replaces or closes are its own: its pipe's ends, and the standard
// output and error unless the work uses a descriptor of that number. In a
// build with the sanitizers it runs the leak check before it leaves, where
// a check before its work found nothing lost (in a process that holds geometry
// already, OpenCASCADE's arrays look lost).
//
// Every way out of RunInChild, an exception of `take` included, leaves no
// child behind: one still there is killed and reaped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/common/ChildEnd.h"
#include "sim/common/ChildFrames.h"

namespace simcommon {

// The status of a child whose work let an exception out.
constexpr int kChildUncaught = 70;

// Runs the work in a child, which exits 0 when it returns, hands each frame
// to `take` as it comes, and waits for the child's end. The frames together
// may take `answerBound` bytes (their heads counted): past that the child is
// killed. In a build with the sanitizers, a sanitizer's report in the child
// (a leak among them) ends the caller too (abort), so that the test that met
// it fails. workDescriptors: those the work uses (a file it reads), which
// the child leaves as they are.
ChildEnd RunInChild(const std::function<void(ChildChannel&)>& work, const std::function<void(ChildFrame&&)>& take,
                    std::uint64_t answerBound, const std::vector<int>& workDescriptors);

// A signal a fault raises in the process itself (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT, SIGTRAP, SIGSYS), whose handler the child keeps.
bool IsFaultSignal(int signal);

// "SIGSEGV" for SIGSEGV, "signal 42" for one without a name.
std::string SignalName(int signal);

}  // namespace simcommon
