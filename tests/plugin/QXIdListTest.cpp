/*
 * Tests QXIdList, a growable list of unsigned 32-bit ids. AddUnique returns the index of an id,
 * whether it was already present or newly appended. Each change updates a sorted flag, which Sort
 * sets again. Task-memory scopes and injected allocation failures check that storage is released
 * and that a failed growth leaves the list as it was. At, Resize and the interface methods are
 * each checked at their edges.
 */
#include "plugin/QXIdList.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/TaskMemory.h"

namespace {

using platform::AllocationFailure;
using platform::TaskMemoryScope;

// Copies the items from Data() up to Data() + GetCount() into a vector, so a whole list can be
// compared in one assertion.
std::vector<std::uint32_t> ItemsOf(const QXIdList& list) {
  return {list.Data(), list.Data() + list.GetCount()};
}

TEST(QXIdList, AddUniqueKeepsIdsUniqueAndTracksOrder) {
  TaskMemoryScope scope;
  {
    QXIdList list;
    EXPECT_EQ(list.AddUnique(5), 0);
    EXPECT_EQ(list.AddUnique(7), 1);
    // A duplicate gives back the index of its first copy, 0, and adds nothing, so the count stays
    // 2.
    EXPECT_EQ(list.AddUnique(5), 0);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_TRUE(list.IsSorted());
    // The 3 goes after 7 at index 2, which is out of order, so the sorted flag is cleared.
    EXPECT_EQ(list.AddUnique(3), 2);
    EXPECT_FALSE(list.IsSorted());
    list.Sort();
    EXPECT_TRUE(list.IsSorted());
    EXPECT_EQ(ItemsOf(list), (std::vector<std::uint32_t>{3, 5, 7}));
  }
  // Once the list is destroyed, no task-memory block it allocated is still live.
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

TEST(QXIdList, SortComparesUnsigned) {
  QXIdList list;
  // As a signed value this id would be negative and sort first; compared unsigned, it sorts after
  // 1.
  list.AddUnique(0x80000000u);
  list.AddUnique(1);
  list.Sort();
  EXPECT_EQ(ItemsOf(list), (std::vector<std::uint32_t>{1, 0x80000000u}));
  EXPECT_EQ(CompareUInt32(&ItemsOf(list)[0], &ItemsOf(list)[1]), -1);
}

TEST(QXIdList, GrowsByTenItems) {
  QXIdList list;
  EXPECT_EQ(list.GetCapacity(), 0);
  for (std::uint32_t id = 1; id <= 10; ++id) list.AddUnique(id);
  EXPECT_EQ(list.GetCapacity(), 10);
  list.AddUnique(11);
  // Capacity grows by ten at a time: 0 becomes 10 on the first add, and the eleventh id takes it
  // to 20.
  EXPECT_EQ(list.GetCapacity(), 20);
  EXPECT_EQ(list.GetCount(), 11);
  EXPECT_EQ(list.At(10), 11u);
}

TEST(QXIdList, AddUniqueWithoutMemoryAddsNothing) {
  QXIdList list;
  for (std::uint32_t id = 1; id <= 10; ++id) list.AddUnique(id);
  {
    AllocationFailure fail(1, 0);
    // The growth this id needs cannot be allocated, so AddUnique returns -1 and count, capacity
    // and items stay as they were.
    EXPECT_EQ(list.AddUnique(99), -1);
  }
  EXPECT_EQ(list.GetCount(), 10);
  EXPECT_EQ(list.GetCapacity(), 10);
  EXPECT_EQ(list.At(9), 10u);
}

TEST(QXIdList, AtOutOfRangeGivesAFreshZeroAndClearsSorted) {
  QXIdList list;
  list.AddUnique(4);
  for (LONG index : {-1, 1, 1000}) {
    SCOPED_TRACE(index);
    list.Sort();
    // An index outside 0..count-1 returns a reference to a spare zero instead of failing. The
    // sorted flag is cleared because the caller may write through it.
    std::uint32_t& spare = list.At(index);
    EXPECT_EQ(spare, 0u);
    EXPECT_FALSE(list.IsSorted());
    spare = 42;  // lost: the next call resets it
  }
  // The spare is zeroed again on each out-of-range call, so the 42 written above is gone.
  EXPECT_EQ(list.At(5), 0u);
  EXPECT_EQ(list.GetCount(), 1);
  list.At(0) = 9;
  EXPECT_EQ(list.At(0), 9u);
}

TEST(QXIdList, ResizeSetsCapacityAndCountAndZeroesNewItems) {
  TaskMemoryScope scope;
  {
    QXIdList list;
    list.AddUnique(8);
    // Resize sets both count and capacity to the new size; the slots added after the 8 come back
    // as zero.
    ASSERT_TRUE(list.Resize(3));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetCapacity(), 3);
    EXPECT_EQ(ItemsOf(list), (std::vector<std::uint32_t>{8, 0, 0}));
    EXPECT_FALSE(list.Resize(-1));
    EXPECT_EQ(list.GetCount(), 3);
    ASSERT_TRUE(list.Resize(0));
    EXPECT_EQ(list.GetCount(), 0);
  }
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

TEST(QXIdList, InterfaceAnswersConstants) {
  QXIdList list;
  LONG kind = -1, size = -1;
  EXPECT_EQ(list.GetListKind(&kind), S_OK);
  EXPECT_EQ(list.GetElementSize(&size), S_OK);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(size, 4);
  void* p = &list;
  // QueryInterface is not implemented, and AddRef and Release both answer 0, so no reference count
  // is kept.
  EXPECT_EQ(list.QueryInterface(IID_IUnknown, &p), E_NOTIMPL);
  EXPECT_EQ(list.AddRef(), 0u);
  EXPECT_EQ(list.Release(), 0u);
}

}  // namespace
