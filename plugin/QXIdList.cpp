/*
 * Keeps unsigned 32-bit ids in a guarded block, with a flag that is true only while the items are
 * known to be ascending. AddUnique appends; At and Resize hand out writable items; Sort uses qsort
 * only when the flag is off.
 */
#include "plugin/QXIdList.h"

#include <cstdlib>
#include <limits>

#include "plugin/GuardedBlock.h"

int CompareUInt32(const void* a, const void* b) {
  const auto x = *static_cast<const std::uint32_t*>(a);
  const auto y = *static_cast<const std::uint32_t*>(b);
  // The ids are compared rather than subtracted, since the difference of two unsigned ids wraps.
  if (x == y) return 0;
  return x < y ? -1 : 1;
}

QXIdList::~QXIdList() { GuardedFree(items_); }

LONG QXIdList::AddUnique(std::uint32_t id) {
  for (LONG i = 0; i < count_; ++i)
    if (items_[i] == id) return i;
  if (count_ == capacity_) {
    // Example: a full list with capacity 10 grows to 20; growth past LONG's maximum is refused.
    if (capacity_ > std::numeric_limits<LONG>::max() - kGrowth) return -1;
    const LONG grown = capacity_ + kGrowth;
    void* block = GuardedResize(items_, sizeof(std::uint32_t) * grown);
    if (!block) return -1;
    items_ = static_cast<std::uint32_t*>(block);
    capacity_ = grown;
  }
  items_[count_] = id;
  if (sorted_ && count_ >= 1 && id < items_[count_ - 1]) sorted_ = false;
  return count_++;
}

void QXIdList::Sort() {
  if (sorted_) return;
  if (count_ > 1) std::qsort(items_, count_, sizeof(std::uint32_t), CompareUInt32);
  sorted_ = true;
}

std::uint32_t& QXIdList::At(LONG index) {
  // Per thread, so that two lists on two threads never share it.
  thread_local std::uint32_t spare;
  sorted_ = false;
  if (index >= 0 && index < count_) return items_[index];
  spare = 0;
  return spare;
}

bool QXIdList::Resize(LONG n) {
  if (n < 0) return false;
  if (items_ || n > 0) {
    void* block = GuardedResize(items_, sizeof(std::uint32_t) * n);
    if (!block) return false;
    items_ = static_cast<std::uint32_t*>(block);
  }
  capacity_ = count_ = n;
  return true;
}
