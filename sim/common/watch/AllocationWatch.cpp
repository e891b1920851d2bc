// The allocation watch (sim/common/MemoryShortage.h): the C library's
// allocation functions, defined in the program itself, which takes them in
// place of the library's own (glibc's documented way to replace malloc).
// Each forwards to glibc's allocator (__libc_malloc and its kin) and notes a
// request it could not meet, so that a lack of memory is known where the
// allocation failed, in the session's process and in the STEP reader's (a
// fork of it), whatever the code that asked does next: catch the failure
// and go on with what it has, end in std::terminate, fault. Every program
// that uses the stand-ins links this object (sim/common/CMakeLists.txt).
//
// A nothrow new asks for memory that its caller may do without
// (std::stable_sort's temporary buffer halves its request until one is
// met): it goes to the allocator unwatched.
//
// Under the sanitizers their allocator owns these functions: the watch is
// left out, and a failed allocation is theirs to report.
#include <errno.h>
#include <malloc.h>
#include <stdlib.h>

#include <cstddef>
#include <cstring>
#include <new>

#include "sim/common/MemoryShortage.h"

namespace {

// OpenCASCADE picks its memory manager by MMGT_OPT once, as its library
// starts: the C library's allocator (0, its default) is the one this watch
// sees; its own pools (1) and TBB's (2) map their memory unseen. Pinned
// before any library of the program starts, in the environment's own array
// (the C library takes that array as it starts, after this).
void AllocateThroughTheCLibrary(int, char**, char** environment) {
  static char pinned[] = "MMGT_OPT=0";
  for (char** entry = environment; entry && *entry; ++entry)
    if (std::strncmp(*entry, "MMGT_OPT=", 9) == 0) *entry = pinned;
}
[[gnu::used, gnu::section(".preinit_array")]] void (*pinnedAllocator)(int, char**, char**) =
    AllocateThroughTheCLibrary;

}  // namespace

#ifndef QX_SANITIZED

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
}

namespace {

// The block; a request the allocator could not meet is noted.
void* Met(void* block) noexcept {
  if (!block && errno == ENOMEM) simcommon::NoteFailedAllocation();
  return block;
}

bool ValidAlignment(std::size_t alignment) {
  return alignment != 0 && alignment % sizeof(void*) == 0 && (alignment & (alignment - 1)) == 0;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) noexcept { return Met(__libc_malloc(size)); }

void* calloc(std::size_t count, std::size_t size) noexcept { return Met(__libc_calloc(count, size)); }

void* realloc(void* block, std::size_t size) noexcept {
  // A size of 0 frees the block and answers nothing: no request.
  if (size == 0) return __libc_realloc(block, 0);
  return Met(__libc_realloc(block, size));
}

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept {
  std::size_t bytes = 0;
  if (__builtin_mul_overflow(count, size, &bytes)) {
    errno = ENOMEM;
    return Met(nullptr);
  }
  return realloc(block, bytes);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept { return Met(__libc_memalign(alignment, size)); }

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  return Met(__libc_memalign(alignment, size));
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
  if (!ValidAlignment(alignment)) return EINVAL;
  const int saved = errno;
  void* made = Met(__libc_memalign(alignment, size));
  if (!made) {
    errno = saved;
    return ENOMEM;
  }
  *block = made;
  return 0;
}

void* valloc(std::size_t size) noexcept { return Met(__libc_valloc(size)); }

void* pvalloc(std::size_t size) noexcept { return Met(__libc_pvalloc(size)); }

}  // extern "C"

// The nothrow forms, unwatched; what they give is freed as the C++ library
// frees what its own forms give (free).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return __libc_malloc(size ? size : 1); }

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return __libc_malloc(size ? size : 1); }

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return __libc_memalign(static_cast<std::size_t>(alignment), size ? size : 1);
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return __libc_memalign(static_cast<std::size_t>(alignment), size ? size : 1);
}

#endif
