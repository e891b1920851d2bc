/*
 * Tests ReadBstrFromStream, which reads a 32-bit count n from a QXIStream and then up to n+1
 * 16-bit units into a newly allocated BSTR that replaces the old one. A count of zero or below
 * reads nothing more. The text ends at the first zero unit or after n characters, whichever comes
 * first. A stream cut short yields the units that were there and sets the reader's failed flag. A
 * failed allocation raises E_OUTOFMEMORY and leaves the pointer null.
 */
#include "plugin/ReadBstrFromStream.h"

#include <gtest/gtest.h>

#include "StreamBytes.h"
#include "platform/Bstr.h"
#include "platform/BstrHolder.h"
#include "platform/HResultError.h"
#include "platform/TaskMemory.h"
#include "plugin/QXIStream.h"

namespace {

using platform::AllocationFailure;
using platform::BstrView;
using platform::TaskMemoryScope;

// Two mark bytes open each little-endian test stream; stream positions below add 2 for them.
const Bytes kLittleMark = {0xCB, 0xE8};

// Writes each UTF-16 unit as two bytes, low byte first, to match the little-endian layout.
Bytes Units(std::u16string_view text) {
  Bytes b;
  for (char16_t c : text) b = b + Bytes{std::uint8_t(c), std::uint8_t(c >> 8)};
  return b;
}

TEST(ReadBstrFromStream, TextsAsTheHostWritesThem) {
  struct Case {
    const char* what;
    Bytes bytes;  // after the mark
    std::u16string text;
    ULONGLONG consumed;
    bool failed;
  };
  // Reading 3 from "abc\0z" consumes 4 + 4×2 = 12 bytes and leaves the "z" unread. A count of n ≤
  // 0 consumes only its own 4 bytes.
  const Case cases[] = {
      {"n = 0", Le32(0) + Units(u"x"), u"", 4, false},
      {"negative n", Le32(0xFFFFFFFF) + Units(u"x"), u"", 4, false},
      {"most negative n", Le32(0x80000000), u"", 4, false},
      {"three letters and the zero", Le32(3) + Units(std::u16string(u"abc\0", 4)) + Units(u"z"), u"abc", 12,
       false},
      {"a zero inside ends the text", Le32(3) + Units(std::u16string(u"a\0c\0", 4)), u"a", 12, false},
      {"no terminating zero: n characters", Le32(2) + Units(u"abc"), u"ab", 10, false},
      {"cut short: what is there", Le32(5) + Units(u"ab"), u"ab", 8, true},
      {"huge n on a short stream", Le32(0x7FFFFFFF) + Units(u"hi") + Bytes{0x41}, u"hi", 9, true},
      {"no count at all", Bytes{7}, u"", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TaskMemoryScope scope;
    {
      ComPtr<IStream> stream = StreamOf(kLittleMark + c.bytes);
      QXIStream reader(stream.Get(), QXIStream::kModeRead);
      // The holder starts with text so the test can show that the read replaces it. LiveBstrs
      // stays at 1, so the old string was freed.
      BstrHolder text(u"previous");
      ReadBstrFromStream(reader, text.Put());
      ASSERT_FALSE(text.IsNull());
      EXPECT_EQ(text.View(), c.text);
      EXPECT_EQ(PositionOf(stream.Get()), 2 + c.consumed);
      EXPECT_EQ(reader.Failed(), c.failed);
      EXPECT_EQ(scope.LiveBstrs(), 1u);
    }
    EXPECT_EQ(scope.LiveBlocks(), 0u);
  }
}

TEST(ReadBstrFromStream, UnitsAreReversedInABigEndianStream) {
  // With this other mark, each unit's two bytes are swapped: 00 61 reads as 'a', 04 10 as U+0410,
  // and the zero pair ends the text.
  ComPtr<IStream> stream = StreamOf(Bytes{0xD9, 0xE4} + Be32(2) + Bytes{0x00, 0x61, 0x04, 0x10, 0, 0});
  QXIStream reader(stream.Get(), QXIStream::kModeRead);
  BSTR text = nullptr;
  ReadBstrFromStream(reader, &text);
  EXPECT_EQ(BstrView(text), u"a\u0410");
  SysFreeString(text);
}

TEST(ReadBstrFromStream, RaisesOutOfMemoryAndLeavesNoText) {
  // One body allocates for an empty text and the other for a two-letter one, so the failure hits
  // the read's only allocation in either case.
  for (const Bytes& body : {Le32(0), Le32(2) + Units(u"ok") + Bytes{0, 0}}) {
    ComPtr<IStream> stream = StreamOf(kLittleMark + body);
    QXIStream reader(stream.Get(), QXIStream::kModeRead);
    TaskMemoryScope scope;
    // The old string is allocated inside the scope. LiveBlocks reaching 0 afterwards shows the
    // failed read freed it as well as nulling the pointer.
    BSTR text = SysAllocString(u"old");
    {
      AllocationFailure fail(1);
      try {
        ReadBstrFromStream(reader, &text);
        ADD_FAILURE() << "no exception";
      } catch (const platform::HResultError& e) {
        EXPECT_EQ(e.Code(), E_OUTOFMEMORY);
      }
    }
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(scope.LiveBlocks(), 0u);
  }
}

}  // namespace
