// The one task allocator of the process. The platform runtime's task memory
// (OrvCoTaskMem*), the Windows task memory (CoTaskMem*) and every BSTR come
// from here, so tests can count live blocks and make the k-th allocation fail.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/WinTypes.h"

void* OrvCoTaskMemAlloc(SIZE_T size);
void* OrvCoTaskMemRealloc(void* block, SIZE_T size);
void OrvCoTaskMemFree(void* block);

void* CoTaskMemAlloc(SIZE_T size);
void* CoTaskMemRealloc(void* block, SIZE_T size);
void CoTaskMemFree(void* block);

namespace platform {

// What a block was allocated as; only for the leak report.
enum class BlockKind : std::uint8_t { Task, Bstr };

struct TaskMemoryStats {
  std::size_t liveBlocks = 0;   // blocks allocated and not freed
  std::size_t liveBytes = 0;    // their requested sizes
  std::size_t liveBstrs = 0;    // of which BSTRs
  std::uint64_t allocations = 0;  // successful allocations so far (reallocations count)
  std::uint64_t failedAllocations = 0;  // allocations refused on purpose or by the system
};

class TaskMemory {
 public:
  // Allocation primitives; a null result means the allocation failed.
  static void* Allocate(std::size_t size, BlockKind kind = BlockKind::Task);
  static void* Reallocate(void* block, std::size_t size);
  static void Free(void* block);
  // Requested size of a live block (0 for null).
  static std::size_t SizeOf(const void* block);

  static TaskMemoryStats Stats();

  // A mark in the allocation sequence: LiveBlocksSince counts the blocks
  // allocated after the mark that are still live (a leak check that ignores
  // what earlier code keeps on purpose).
  static std::uint64_t Mark();
  static std::size_t LiveBlocksSince(std::uint64_t mark);
  static std::size_t LiveBstrsSince(std::uint64_t mark);

  // Makes allocation number k from now (1 = the next one) and the count - 1
  // after it fail; count 0 makes every allocation from the k-th on fail.
  static void FailAllocation(std::uint64_t k, std::uint64_t count = 1);
  static void ClearFailure();
};

// Scope of a leak check: blocks allocated inside and still live at the end.
class TaskMemoryScope {
 public:
  TaskMemoryScope() : mark_(TaskMemory::Mark()) {}
  std::size_t LiveBlocks() const { return TaskMemory::LiveBlocksSince(mark_); }
  std::size_t LiveBstrs() const { return TaskMemory::LiveBstrsSince(mark_); }

 private:
  std::uint64_t mark_;
};

// Allocation failure for the life of the scope (tests of out-of-memory paths).
class AllocationFailure {
 public:
  explicit AllocationFailure(std::uint64_t k, std::uint64_t count = 1) { TaskMemory::FailAllocation(k, count); }
  ~AllocationFailure() { TaskMemory::ClearFailure(); }
  AllocationFailure(const AllocationFailure&) = delete;
  AllocationFailure& operator=(const AllocationFailure&) = delete;
};

}  // namespace platform
