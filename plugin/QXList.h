// A list of unsigned 32-bit ids in a guarded block: the id list inside a
// reference record.
#pragma once

#include <cstdint>

#include "plugin/IQXListWrapper.h"

class QXList final : public QXListWrapperImpl<4> {
 public:
  static constexpr LONG kInitialCapacity = 5;

  // Capacity 5 in a zeroed block, no items; capacity 0 when the block cannot
  // be made, so the capacity never claims storage that is not there.
  QXList();
  QXList(const QXList& other);
  QXList& operator=(const QXList& other);
  ~QXList();

  LONG GetCount() const { return count_; }
  LONG GetCapacity() const { return capacity_; }
  const std::uint32_t* Items() const { return items_; }

 private:
  std::uint32_t* items_ = nullptr;
  LONG capacity_ = 0;
  LONG count_ = 0;
};
