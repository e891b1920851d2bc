/*
 * Tests the task-memory string conversions between UTF-8 and UTF-16. Results round-trip and have
 * exactly the sizes checked here, and null input or a failed allocation gives null. Every block is
 * freed. ConversionScope owns each string it converts and frees them all when it ends, also when
 * an exception leaves it.
 */
#include "plugin/StringConversion.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/TaskMemory.h"
#include "plugin/ConversionScope.h"

namespace {

using platform::AllocationFailure;
using platform::TaskMemory;
using platform::TaskMemoryScope;

TEST(StringConversion, NarrowToWideSizesAndTerminators) {
  struct Case {
    const char* narrow;
    std::u16string wide;
  };
  // The cases cover empty, ASCII, two- and three-byte UTF-8, and a four-byte character that
  // becomes two UTF-16 units, so its block is (2 + 2) × sizeof(OLECHAR).
  const Case cases[] = {{"", u""}, {"abc", u"abc"}, {"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", u"Gr\u00fc\u00dfe \u20ac"},
                        {"\xF0\x9F\x98\x80", u"\U0001F600"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.narrow);
    TaskMemoryScope scope;
    OLECHAR* wide = NarrowToWide(c.narrow);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::u16string(wide), c.wide);
    // Characters, the terminator and one spare zero unit.
    EXPECT_EQ(TaskMemory::SizeOf(wide), (c.wide.size() + 2) * sizeof(OLECHAR));
    // The spare unit past the terminator must be zero as well.
    EXPECT_EQ(wide[c.wide.size() + 1], 0);
    char* back = WideToNarrow(wide);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back, c.narrow);
    // The narrow block holds the bytes and one terminator, with no spare.
    EXPECT_EQ(TaskMemory::SizeOf(back), std::string(c.narrow).size() + 1);
    FreeConvertedString(wide);
    FreeConvertedString(back);
    EXPECT_EQ(scope.LiveBlocks(), 0u);
  }
}

TEST(StringConversion, NullAndFailuresGiveNull) {
  TaskMemoryScope scope;
  EXPECT_EQ(NarrowToWide(nullptr), nullptr);
  EXPECT_EQ(WideToNarrow(nullptr), nullptr);
  FreeConvertedString(nullptr);
  {
    // Within this block both conversions must return null and leave no allocation behind.
    AllocationFailure fail(1, 0);
    EXPECT_EQ(NarrowToWide("abc"), nullptr);
    EXPECT_EQ(WideToNarrow(u"abc"), nullptr);
  }
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

TEST(ConversionScope, KeepsResultsUntilItEndsAlsoThroughAnException) {
  TaskMemoryScope scope;
  try {
    ConversionScope conversions;
    const char* a = conversions.ToNarrow(u"one");
    const OLECHAR* b = conversions.ToWide("two");
    const char* c = conversions.ToNarrow(u"three");
    EXPECT_EQ(conversions.ToNarrow(nullptr), nullptr);
    EXPECT_STREQ(a, "one");
    EXPECT_EQ(std::u16string(b), u"two");
    EXPECT_STREQ(c, "three");
    // Three non-null results are held; the null input allocates nothing.
    EXPECT_EQ(scope.LiveBlocks(), 3u);
    throw std::runtime_error("leaving early");
  } catch (const std::runtime_error&) {
  }
  // The scope's destructor ran during unwinding and freed all three blocks.
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

}  // namespace
