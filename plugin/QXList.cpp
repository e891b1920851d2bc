/*
 * Holds uint32 items in a guarded block, starting at kInitialCapacity and freed with the list; a
 * copy takes the source's capacity and items.
 */
#include "plugin/QXList.h"

#include <cstring>

#include "plugin/GuardedBlock.h"

namespace {

std::uint32_t* AllocItems(LONG capacity) {
  if (capacity <= 0) return nullptr;
  return static_cast<std::uint32_t*>(GuardedAlloc(sizeof(std::uint32_t) * capacity));
}

}  // namespace

QXList::QXList() : items_(AllocItems(kInitialCapacity)) {
  capacity_ = items_ ? kInitialCapacity : 0;
}

QXList::QXList(const QXList& other) : QXList() { *this = other; }

QXList& QXList::operator=(const QXList& other) {
  if (this == &other) return *this;
  // When the capacities match, the block is kept and only the first count items are copied over
  // it.
  if (capacity_ != other.capacity_) {
    GuardedFree(items_);
    items_ = AllocItems(other.capacity_);
    // A copy whose storage cannot be made is left empty.
    capacity_ = items_ ? other.capacity_ : 0;
  }
  // Without storage, the count is 0, so nothing is copied.
  count_ = items_ ? other.count_ : 0;
  if (count_ > 0) std::memcpy(items_, other.items_, sizeof(std::uint32_t) * count_);
  return *this;
}

QXList::~QXList() { GuardedFree(items_); }
