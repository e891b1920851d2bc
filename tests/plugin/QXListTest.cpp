#include "plugin/QXList.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/TaskMemory.h"

namespace {

using platform::AllocationFailure;
using platform::TaskMemoryScope;

// A list whose first block could not be made.
void EmplaceWithoutStorage(std::optional<QXList>& list) {
  AllocationFailure fail(1);
  list.emplace();
}

TEST(QXList, NewListHasFiveZeroedItemsOfCapacity) {
  TaskMemoryScope scope;
  {
    QXList list;
    EXPECT_EQ(list.GetCapacity(), 5);
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_NE(list.Items(), nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list.Items()[i], 0u);
    LONG kind = -1, size = -1;
    list.GetListKind(&kind);
    list.GetElementSize(&size);
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(size, 4);
  }
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

TEST(QXList, ListWithoutStorageClaimsNoCapacity) {
  // Copying a normal list into it must then make storage, not write into none.
  TaskMemoryScope scope;
  {
    std::optional<QXList> bare;
    EmplaceWithoutStorage(bare);
    EXPECT_EQ(bare->GetCapacity(), 0);
    EXPECT_EQ(bare->Items(), nullptr);
    const QXList normal;
    *bare = normal;
    EXPECT_EQ(bare->GetCapacity(), 5);
    EXPECT_NE(bare->Items(), nullptr);
  }
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

TEST(QXList, CopyWhoseStorageCannotBeMadeIsEmpty) {
  TaskMemoryScope scope;
  {
    std::optional<QXList> bare;
    EmplaceWithoutStorage(bare);
    QXList target;
    {
      AllocationFailure fail(1);
      target = *bare;  // capacities differ: the old block goes, none is made
    }
    EXPECT_EQ(target.GetCapacity(), 0);
    EXPECT_EQ(target.GetCount(), 0);
    const QXList normal;
    {
      AllocationFailure fail(1);
      *bare = normal;
    }
    EXPECT_EQ(bare->GetCapacity(), 0);
    EXPECT_EQ(bare->Items(), nullptr);
  }
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

}  // namespace
