// That memory ran out somewhere in this process. The stand-ins answer a lack
// of memory as the interfaces they serve let them (a TOOLKIT status, an
// HRESULT, a model that fails to regenerate), which would blame the model;
// they note it here too, so that the program driving them can say memory
// instead. Once noted it stays for the process: what was made after it may
// lack what the memory was for.
#pragma once

namespace simcommon {

// From any thread, and inside a handler of std::terminate or new.
void NoteMemoryShortage() noexcept;
bool MemoryRanShort() noexcept;

// For a test that made memory run short on purpose and goes on.
void ForgetMemoryShortage() noexcept;

// From now on every allocation by new that fails is noted before its
// std::bad_alloc is thrown, whoever catches it.
void NoteFailedAllocations();

}  // namespace simcommon
