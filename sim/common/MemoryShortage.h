// That memory ran short in this process: an allocation failed, and the work
// that asked for it could not go on. It is noted where that is known:
//  - by the allocator itself (watch/AllocationWatch.cpp, part of every
//    program of ours): an allocation by malloc and its kin, and so by new,
//    that returned nothing, unless its caller goes on without it (a nothrow
//    new, such as std::stable_sort's temporary buffer, or an allocation made
//    inside a FallbackAllocations scope);
//  - at the edges where the stand-ins answer a lack of memory with a status
//    (a TOOLKIT status, an HRESULT, a refused file), for the allocators the
//    watch does not see (the sanitizers' own, a library's own pools): the
//    exception they handle tells it (HandledOutOfMemory.h).
// The stand-ins' statuses would blame the model; the program driving them
// says memory instead, for work that failed. The session's process and the
// STEP reader's (a fork of it) tell memory alike.
#pragma once

namespace simcommon {

// From any thread, and inside a handler of a signal or of std::terminate.
void NoteMemoryShortage() noexcept;
bool MemoryRanShort() noexcept;
// How many shortages were noted so far: work that compares the count before
// and after learns whether memory ran short while it ran.
unsigned long MemoryShortages() noexcept;

// For a test that made memory run short on purpose and goes on, and for a
// child process, whose own shortages are its own.
void ForgetMemoryShortage() noexcept;

// From the allocation watch: an allocation returned nothing. A shortage,
// unless this thread is inside a FallbackAllocations scope.
void NoteFailedAllocation() noexcept;

// Allocations that this thread makes while it lives may fail without a
// shortage: its caller goes on without them (fewer worker threads, say).
class FallbackAllocations {
 public:
  FallbackAllocations() noexcept;
  ~FallbackAllocations();
  FallbackAllocations(const FallbackAllocations&) = delete;
  FallbackAllocations& operator=(const FallbackAllocations&) = delete;
};

}  // namespace simcommon
