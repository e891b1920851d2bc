/*
 * Checks the BSTR functions and BstrHolder against a TaskMemoryScope that counts live allocations.
 * The tests cover the length prefix and trailing zero, null and odd-byte lengths, and allocation
 * failures that must leave their target untouched. BstrHolder is checked for owning copies, moves,
 * Adopt and Detach, and for reporting out-of-memory either by exception or by HRESULT. Each test
 * ends by checking a live count of zero, so whatever a test allocates it must also free.
 */
#include "platform/Bstr.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/BstrHolder.h"
#include "platform/HResultError.h"
#include "platform/TaskMemory.h"

namespace {

using platform::AllocationFailure;
using platform::TaskMemoryScope;

// Reads the four bytes just before the BSTR's first character, where the BSTR layout keeps the
// length in bytes.
std::uint32_t Prefix(BSTR b) {
  std::uint32_t n;
  std::memcpy(&n, reinterpret_cast<const char*>(b) - 4, 4);
  return n;
}

TEST(Bstr, CarriesItsByteLengthBeforeAndAZeroAfter) {
  TaskMemoryScope scope;
  // Four UTF-16 units give a byte prefix of 8 (4 × 2), and s[4] is the terminating zero just past
  // the counted text.
  BSTR s = SysAllocStringLen(u"a\0b\u00e9", 4);  // an embedded zero counts
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Prefix(s), 8u);
  EXPECT_EQ(SysStringLen(s), 4u);
  EXPECT_EQ(SysStringByteLen(s), 8u);
  EXPECT_EQ(s[4], u'\0');
  EXPECT_EQ(platform::BstrView(s), std::u16string_view(u"a\0b\u00e9", 4));
  EXPECT_EQ(scope.LiveBstrs(), 1u);
  SysFreeString(s);
  EXPECT_EQ(scope.LiveBstrs(), 0u);
}

TEST(Bstr, NullAndOddLengths) {
  TaskMemoryScope scope;
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  SysFreeString(nullptr);

  BSTR empty = SysAllocString(u"");
  ASSERT_NE(empty, nullptr);  // empty, not null
  EXPECT_EQ(SysStringLen(empty), 0u);

  // With three bytes, SysStringLen rounds down to one whole code unit (3 / 2), and the bytes are
  // followed by zeros.
  BSTR odd = SysAllocStringByteLen("xyz", 3);
  EXPECT_EQ(SysStringByteLen(odd), 3u);
  EXPECT_EQ(SysStringLen(odd), 1u);
  EXPECT_EQ(std::memcmp(odd, "xyz\0\0", 5), 0);

  BSTR zeroed = SysAllocStringLen(nullptr, 3);
  EXPECT_EQ(platform::BstrView(zeroed), std::u16string_view(u"\0\0\0", 3));

  BSTR orv = OrvSysAllocString(u"abc");
  EXPECT_EQ(SysStringLen(orv), 3u);
  EXPECT_TRUE(SysReAllocString(&orv, u"longer text"));
  EXPECT_EQ(platform::BstrView(orv), u"longer text");

  for (BSTR b : {empty, odd, zeroed, orv}) SysFreeString(b);
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

TEST(Bstr, AllocationFailureGivesNullAndLeavesTheTargetAlone) {
  TaskMemoryScope scope;
  BSTR kept = SysAllocString(u"kept");
  {
    AllocationFailure fail(1);
    EXPECT_EQ(SysAllocString(u"x"), nullptr);
  }
  {
    AllocationFailure fail(1);
    // A failed reallocation returns false and keeps the old pointer, so kept still reads "kept"
    // below.
    EXPECT_FALSE(SysReAllocString(&kept, u"new"));
  }
  EXPECT_EQ(platform::BstrView(kept), u"kept");
  SysFreeString(kept);
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

TEST(BstrHolder, OwnsCopiesAndFreesWhatItHolds) {
  TaskMemoryScope scope;
  {
    BstrHolder a(u"alpha");
    BstrHolder b = a;  // a deep copy
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_EQ(a, b);
    BstrHolder c = std::move(a);
    EXPECT_TRUE(a.IsNull());
    EXPECT_EQ(c, u"alpha");
    EXPECT_EQ(c.Append(u" beta"), S_OK);
    EXPECT_EQ(c.View(), u"alpha beta");
    EXPECT_EQ(c.Length(), 10u);
    EXPECT_EQ(c.ByteLength(), 20u);

    BSTR out = nullptr;
    EXPECT_EQ(c.CopyTo(&out), S_OK);
    // Adopt takes the copy without copying again; leaving the block with zero live blocks shows it
    // frees that copy.
    BstrHolder adopted = BstrHolder::Adopt(out);
    EXPECT_EQ(adopted, c);

    // Put frees what is held before handing out the slot.
    *adopted.Put() = SysAllocString(u"replaced");
    EXPECT_EQ(adopted, u"replaced");
    BSTR detached = adopted.Detach();
    EXPECT_TRUE(adopted.IsNull());
    SysFreeString(detached);

    BstrHolder withZero(std::u16string_view(u"a\0b", 3));
    EXPECT_EQ(BstrHolder::CopyOf(withZero).Length(), 3u);
    // A null holder equals the empty text.
    EXPECT_EQ(BstrHolder(), BstrHolder(u""));
  }
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

TEST(BstrHolder, ReportsOutOfMemoryByExceptionOrResult) {
  TaskMemoryScope scope;
  {
    AllocationFailure fail(1);
    try {
      BstrHolder h(u"x");
      FAIL() << "no exception";
    } catch (const platform::HResultError& e) {
      EXPECT_EQ(e.Code(), E_OUTOFMEMORY);
    }
  }
  BstrHolder h(u"old");
  {
    AllocationFailure fail(1, 0);
    EXPECT_EQ(h.Assign(u"new"), E_OUTOFMEMORY);
    // The out slot is preset to a non-null value so the check below proves CopyTo nulls it on
    // failure.
    BSTR out = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(h.CopyTo(&out), E_OUTOFMEMORY);
    EXPECT_EQ(out, nullptr);
  }
  EXPECT_EQ(h, u"old");
  h.Empty();
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

}  // namespace
