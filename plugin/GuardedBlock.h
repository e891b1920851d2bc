// Guarded blocks: task memory with a header word and a trailer word around the
// data, checked whenever a block is freed, so that a write past the end of an
// array or the free of a foreign pointer is caught instead of reaching the
// allocator. A block is handed around by the address of its data.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::uint64_t kGuardHeaderMagic = 0x0DF0AD8BEFBEADDEull;
inline constexpr std::uint64_t kGuardTrailerMagic = 0xEDDAEBFEB8DA0FD0ull;
// Written over the header of a freed block, so a second free finds no magic.
inline constexpr std::uint64_t kGuardFreedMagic = 0xEEEEEEEEEEEEEEEEull;
// Header magic (8), data size (8) and trailer magic (8).
inline constexpr std::size_t kGuardOverhead = 24;

// A zeroed block of n data bytes; none for n == 0 or when memory runs out.
void* GuardedAlloc(std::size_t n);

// Frees a block whose header and trailer are intact; a damaged or foreign
// block is left alone (it leaks, which is the only trace of the damage).
void GuardedFree(void* data);

// Resizes a block to m data bytes, keeping the data that fits; bytes beyond the
// old size are zeroed. A missing block is created with GuardedAlloc. Gives the
// new data address, or none when memory runs out or the block is damaged
// (the old block then stays as it was).
void* GuardedResize(void* data, std::size_t m);
