// A run that std::terminate ends cleans up as a stop does: what it made is
// removed (simhost::RemoveListedOnStop), and one line says why. A lack of
// memory ends there as a std::bad_alloc or an OpenCASCADE
// Standard_OutOfMemory that reached the edge of a thread, or as an
// exception that could not even be made once an allocation failed
// (simcommon::MemoryRanShort). The process then exits with status 1, as a
// run that failed for memory anywhere else does: it said why, and left
// nothing. Any other cause (another exception, or none: a pure virtual
// call, a thread left joinable, a bare rethrow) is a fault of the program:
// after its line the process aborts, so that its status says that it
// crashed, not that the run failed.
//
// Any thread may end it. A thread besides the main one lives only inside a
// call of the main thread that waits for it (the geometry work's loops, a
// library's own pool), so the main thread makes no file meanwhile. A child
// made by fork inherits the handler: there it aborts at once, and what the
// table lists is its parent's, not the child's to remove.
#pragma once

#include <string>

namespace session {

// For the rest of the process, from the main thread. memoryLine: the line
// said when memory ran out (a line feed is added).
void CleanUpOnTerminate(const std::string& memoryLine);

// Inside a handler (a catch block, or std::terminate's): what the exception
// handled says; empty for one that says nothing (no std::exception) and
// where none is handled.
std::string HandledExceptionText();

}  // namespace session
