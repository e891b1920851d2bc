// A lack of memory as the session's libraries raise it: std::bad_alloc, or
// OpenCASCADE's Standard_OutOfMemory, which is no std::exception. This
// header names no OpenCASCADE type, so the session tool may tell it apart
// too.
#pragma once

namespace sim {

// Inside a handler (a catch block, or a handler of std::terminate entered
// by an exception): whether the exception handled is a lack of memory.
// False when none is handled.
bool HandlingOutOfMemory() noexcept;

// The same, noted for the process (simcommon::NoteMemoryShortage) when it
// is one.
void NoteIfOutOfMemory() noexcept;

}  // namespace sim
