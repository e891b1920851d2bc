/*
 * Keeps the session's arrays. Each allocation puts a header room, sized to max_align_t's
 * alignment, in front of the elements, and records the block, the count and the destroyer in a map
 * keyed by the element address, which is the pointer handed out. Every lookup, count and free goes
 * through that map, so a pointer that is not in it is refused. ProArraySizeGet and ProArrayFree
 * first check for an injected failure and then answer from the map.
 */
#include "sim/creo/Array.h"

#include <cstdlib>
#include <unordered_map>

#include "creo/Arrays.h"
#include "sim/creo/FailureInjector.h"

namespace sim {
namespace {

// block is the start of the whole allocation, header included, and that is what operator delete
// must get back; count is the count after clamping.
struct ArrayRecord {
  void* block = nullptr;
  int count = 0;
  detail::ArrayDestroy destroy = nullptr;
};

// The header's room before the elements keeps them aligned as new would.
constexpr std::size_t kHeaderRoom = alignof(std::max_align_t);

// A function-local static, so the map is built on first use, whatever order the program's static
// objects start in.
std::unordered_map<const void*, ArrayRecord>& LiveArrays() {
  static std::unordered_map<const void*, ArrayRecord> live;
  return live;
}

}  // namespace

void* detail::AllocateArray(int count, std::size_t elementSize, ArrayDestroy destroy) {
  // A negative count gives an empty array: -3 allocates kHeaderRoom + 0 + 1 bytes.
  if (count < 0) count = 0;
  // One byte more, so that an empty array still has an address of its own.
  void* block = ::operator new(kHeaderRoom + static_cast<std::size_t>(count) * elementSize + 1);
  void* elements = static_cast<char*>(block) + kHeaderRoom;
  LiveArrays()[elements] = ArrayRecord{block, count, destroy};
  return elements;
}

bool IsLiveArray(const void* elements) { return elements && LiveArrays().count(elements) != 0; }

int LiveArrayCount() { return static_cast<int>(LiveArrays().size()); }

int ArrayCount(const void* elements) {
  auto it = elements ? LiveArrays().find(elements) : LiveArrays().end();
  return it == LiveArrays().end() ? 0 : it->second.count;
}

bool FreeArray(void* elements) {
  auto& live = LiveArrays();
  auto it = elements ? live.find(elements) : live.end();
  if (it == live.end()) return false;
  // Copied before the erase, because the iterator and the record it points at are gone once
  // erased.
  ArrayRecord record = it->second;
  live.erase(it);
  record.destroy(elements, record.count);
  ::operator delete(record.block);
  return true;
}

}  // namespace sim

ProError ProArraySizeGet(const void* array, int* size) {
  if (ProError status = sim::Injected(__func__)) return status;
  if (!sim::IsLiveArray(array) || !size) return PRO_TK_BAD_INPUTS;
  *size = sim::ArrayCount(array);
  return PRO_TK_NO_ERROR;
}

ProError ProArrayFree(ProArray* array) {
  if (ProError status = sim::Injected(__func__)) return status;
  if (!array || !sim::FreeArray(*array)) return PRO_TK_BAD_INPUTS;
  *array = nullptr;
  return PRO_TK_NO_ERROR;
}
