// A list of unsigned 32-bit ids in a guarded block that knows whether its
// items are in ascending order; the stream's list read fills it.
#pragma once

#include <cstdint>

#include "plugin/IQXListWrapper.h"

// qsort comparator of unsigned 32-bit ids: 0 for equal, -1 when a < b, else 1.
int CompareUInt32(const void* a, const void* b);

class QXIdList final : public QXListWrapperImpl<0> {
 public:
  static constexpr LONG kGrowth = 10;

  QXIdList() = default;
  QXIdList(const QXIdList&) = delete;
  QXIdList& operator=(const QXIdList&) = delete;
  ~QXIdList();

  LONG GetCount() const { return count_; }
  LONG GetCapacity() const { return capacity_; }
  bool IsSorted() const { return sorted_; }

  // The index of id, appending it when it is not there yet; -1 when the
  // storage cannot grow (the id is then not added).
  LONG AddUnique(std::uint32_t id);
  // Sorts ascending unless the list is already known to be sorted.
  void Sort();
  // The item at index. The caller may change it, so the sorted flag is
  // cleared; an index out of range gives a spare item that is 0 on every call
  // and whose changes are lost.
  std::uint32_t& At(LONG index);
  // Capacity and count both become n; items that were there keep their
  // values, new ones are 0. False (list unchanged) for a negative n or when
  // the storage cannot be made.
  bool Resize(LONG n);

  // The items, for filling after Resize and for writing; none when empty.
  std::uint32_t* Data() { return items_; }
  const std::uint32_t* Data() const { return items_; }

 private:
  LONG capacity_ = 0;
  LONG count_ = 0;
  std::uint32_t* items_ = nullptr;
  bool sorted_ = true;
};
