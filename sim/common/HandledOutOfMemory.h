// A lack of memory told inside a handler (a catch block, or a handler of
// std::terminate), as the stand-ins' libraries raise it: std::bad_alloc, or
// OpenCASCADE's Standard_OutOfMemory, which is no std::exception. This
// header names no OpenCASCADE type, so that every program of ours tells it
// alike: the session's process, the STEP reader's, the session tool.
#pragma once

namespace simcommon {

// Whether the exception handled is a lack of memory; false when none is
// handled.
bool HandlingOutOfMemory() noexcept;

// The same, noted for the process (NoteMemoryShortage, MemoryShortage.h)
// when it is one: for an edge that answers a lack of memory with a status.
void NoteIfHandlingOutOfMemory() noexcept;

// Whether what ends the work is a lack of memory: the exception handled is
// one, or memory ran short in this process (MemoryRanShort), which also
// covers an exception that could not be made once an allocation failed and
// a failure that came of a status answered for memory. Outside a handler,
// whether memory ran short.
bool OutOfMemoryIsTheCause() noexcept;

}  // namespace simcommon
