// A part's stored record read back from its input stream: the fingerprint and
// transform only when the stream holds them whole, the references behind a
// block of any claimed size, in either byte order.
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "PlugInFixture.h"
#include "StreamBytes.h"
#include "platform/Bstr.h"
#include "platform/TextConversion.h"
#include "transfer/PartDataCollector.h"

namespace {

using simhost::ByteOrder;
using References = std::map<std::u16string, std::int32_t>;

std::array<double, 16> Moved() {
  std::array<double, 16> m{};
  for (int i = 0; i < 4; ++i) m[5 * i] = 1;
  m[3] = 10;  // row 0, column 3
  m[7] = -4.5;
  return m;
}

simhost::PartStream Stored() {
  simhost::PartStream part;
  part.partId = 3;
  part.values = {{0, u"d0", 12}, {0, u"LEN", 7.5}};
  part.fingerprint = u"BRACKET:1250.5";
  part.block = {1, 2, 3, 4, 5};
  part.references = {{41, 0, "BRACKET41"}, {42, 0, "BRACKET42"}};
  part.transform = Moved();
  return part;
}

struct Record {
  HRESULT hr = S_OK;
  std::u16string fingerprint;
  std::array<double, 16> transform{};
  References references;
};

class PartRecordTest : public PlugInTest {
 protected:
  void SetUp() override {
    PlugInTest::SetUp();
    part_ = &ShowPart(u"bracket");
  }
  void SmartUpdate(int on) {
    simhost::SettingsValues settings = NoGeometry();
    settings.smartUpdate = on;
    ASSERT_EQ(Initialize(settings), S_OK);
    ClearEvents();
  }
  Record Read(const Bytes& bytes) {
    PartDataCollector collector;
    collector.SetupPart(part_->Handle(), PRO_MDL_PART, u"bracket", plugIn.Get(), plugIn->GetHostModel(), 3, 0, u"");
    ComPtr<IStream> stream = StreamOf(bytes);
    Record record;
    // The caller's text, which only a stored fingerprint replaces.
    BSTR fingerprint = SysAllocString(u"before");
    record.transform.fill(-1);
    record.hr = collector.ReadPartRecord(stream.Get(), &fingerprint, record.transform.data());
    record.fingerprint = platform::BstrView(fingerprint);
    SysFreeString(fingerprint);
    record.references = References(collector.referenceMap.begin(), collector.referenceMap.end());
    return record;
  }
  sim::Model* part_ = nullptr;
};

const References kStoredReferences = {{u"BRACKET41", 41}, {u"BRACKET42", 42}};

// The reference block may begin with a mark of its own; the transform after
// it is read in the stream's order.
TEST_F(PartRecordTest, TheRecordIsReadPastTheValuesAndTheBlockInEitherOrder) {
  std::array<double, 16> untouched{};
  untouched.fill(-1);
  for (int smart : {0, 1}) {
    SmartUpdate(smart);
    for (ByteOrder order : kOrders) {
      for (bool ownMark : {false, true}) {
        SCOPED_TRACE(std::string(OrderName(order)) + (smart ? ", smart update" : "") +
                     (ownMark ? ", references with a mark of their own" : ""));
        simhost::PartStream part = Stored();
        part.referenceMark = ownMark;
        const Record record = Read(simhost::WritePartStream(part, order));
        EXPECT_EQ(record.hr, S_OK);
        EXPECT_EQ(record.fingerprint, u"BRACKET:1250.5");
        EXPECT_EQ(record.references, kStoredReferences);
        // Without smart update the trailing transform is not read.
        EXPECT_EQ(record.transform, smart ? Moved() : untouched);
      }
    }
  }
}

TEST_F(PartRecordTest, WhatTheStreamDoesNotHoldWholeLeavesTheCallersValues) {
  SmartUpdate(1);
  std::array<double, 16> untouched{};
  untouched.fill(-1);
  const double kNan = std::numeric_limits<double>::quiet_NaN();
  // Where an int32 of the stream is replaced, counted from its end.
  struct Patch {
    std::size_t fromEnd = 0;
    std::int32_t value = 0;
  };
  struct Case {
    const char* name;
    simhost::PartStream part;
    const char16_t* fingerprint;
    References references;
    bool transform;
    std::optional<Patch> patch;
  };
  Case cases[] = {
      {"no fingerprint", Stored(), u"before", kStoredReferences, true, {}},
      {"a NaN in the transform", Stored(), u"BRACKET:1250.5", kStoredReferences, false, {}},
      {"an infinity in the transform", Stored(), u"BRACKET:1250.5", kStoredReferences, false, {}},
      {"no transform", Stored(), u"BRACKET:1250.5", kStoredReferences, false, {}},
      // The block's size field follows the values and the fingerprint.
      {"a block of 2^31-1 bytes the stream does not hold", Stored(), u"BRACKET:1250.5", {}, false,
       Patch{5 + 4 + (4 + 2 * (12 + 9)) + 16 * 8, 0x7FFFFFFF}},
      // Where the references end, the transform is not known to begin.
      {"a reference key length below 0", Stored(), u"BRACKET:1250.5", {{u"BRACKET41", 41}}, false,
       Patch{9 + 4 + 16 * 8, -1}},
  };
  cases[0].part.fingerprint.reset();
  (*cases[1].part.transform)[6] = kNan;
  (*cases[2].part.transform)[15] = std::numeric_limits<double>::infinity();
  cases[3].part.transform.reset();
  for (ByteOrder order : kOrders) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + OrderName(order));
      Bytes bytes = simhost::WritePartStream(c.part, order);
      if (c.patch) {
        const Bytes value = Int32In(order, static_cast<std::uint32_t>(c.patch->value));
        std::copy(value.begin(), value.end(), bytes.end() - static_cast<std::ptrdiff_t>(c.patch->fromEnd));
      }
      const Record record = Read(bytes);
      EXPECT_EQ(record.hr, S_OK);
      EXPECT_EQ(record.fingerprint, c.fingerprint);
      EXPECT_EQ(record.references, c.references);
      EXPECT_EQ(record.transform, c.transform ? Moved() : untouched);
    }
  }
}

TEST_F(PartRecordTest, ATruncatedRecordGivesOnlyWhatItHoldsWhole) {
  SmartUpdate(1);
  for (ByteOrder order : kOrders) {
    const Bytes whole = simhost::WritePartStream(Stored(), order);
    // mark 2, version 4, part id 4, then the values: count 4 and entries of
    // 4 + 10 + 8 and 4 + 12 + 8 bytes; the fingerprint: flag 4, length 4 and
    // 14 units and a 0 of 2 bytes each.
    const std::size_t fingerprintEnd = 14 + 22 + 24 + 4 + 4 + 30;
    // The block: size 4 and 5 bytes; the references: count 4 and two of
    // 4 + 4 + 4 + 9 bytes; then the transform of 16 doubles.
    const std::size_t blockEnd = fingerprintEnd + 4 + 5, referencesEnd = blockEnd + 4 + 2 * 21;
    ASSERT_EQ(whole.size(), referencesEnd + 16 * 8);
    for (std::size_t size = 0; size < whole.size(); ++size) {
      SCOPED_TRACE(std::string(OrderName(order)) + ", " + std::to_string(size) + " bytes");
      const Record record = Read(Bytes(whole.begin(), whole.begin() + size));
      EXPECT_EQ(record.hr, size < 6 ? E_FAIL : S_OK);
      EXPECT_NE(record.transform, Moved());
      EXPECT_LE(record.references.size(), 2u);
      EXPECT_TRUE(record.fingerprint == u"before" || record.fingerprint == u"BRACKET:1250.5") << "never a part: " << platform::ToUtf8(record.fingerprint);
      EXPECT_EQ(record.fingerprint, size >= fingerprintEnd ? u"BRACKET:1250.5" : u"before");
      if (size < blockEnd) {
        EXPECT_TRUE(record.references.empty());
      }
      if (size >= referencesEnd) {
        EXPECT_EQ(record.references, kStoredReferences);
      }
    }
  }
}

TEST_F(PartRecordTest, AnOlderVersionIsRefused) {
  SmartUpdate(1);
  for (ByteOrder order : kOrders) {
    SCOPED_TRACE(OrderName(order));
    simhost::PartStream part = Stored();
    part.version = 2;
    ClearEvents();
    const Record record = Read(simhost::WritePartStream(part, order));
    EXPECT_EQ(record.hr, E_FAIL);
    EXPECT_EQ(record.fingerprint, u"before");
    EXPECT_TRUE(record.references.empty());
    EXPECT_EQ(Events(simhost::EventRecord::Type::Error), std::vector<std::string>{"error PI_ERR_REFR_VER"});
  }
}

// Two bytes CB E8 or D9 E4 at the reference block begin a mark of its own,
// or a count of 59595 or 58585 and up in a little-endian stream: they are a
// mark when what follows them reads as a whole block that ends the record
// (nothing after it but the transform), else a count when that reads so.
TEST_F(PartRecordTest, AReferenceCountThatLooksLikeAByteOrderMarkIsACount) {
  SmartUpdate(1);
  std::array<double, 16> untouched{};
  untouched.fill(-1);
  struct Case {
    const char* name;
    bool ownMark;
    std::int32_t count;  // references stored
    bool transform;
    Bytes after;  // bytes the record does not hold
  };
  const Case cases[] = {
      {"a count stored as CB E8 00 00", false, 59595, true, {}},
      {"a count stored as D9 E4 00 00, no transform", false, 58585, false, {}},
      {"a mark of its own, then the transform", true, 2, true, {}},
      {"a mark of its own and bytes the record does not hold", true, 2, false, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    simhost::PartStream part = Stored();
    part.referenceMark = c.ownMark;
    part.references.clear();
    References stored;
    for (std::int32_t i = 0; i < c.count; ++i) {
      const std::string key = "K" + std::to_string(i);
      part.references.push_back({i, 0, key});
      stored.emplace(platform::ToUtf16(key), i);
    }
    if (!c.transform) part.transform.reset();
    const Record record = Read(simhost::WritePartStream(part, ByteOrder::Little) + c.after);
    EXPECT_EQ(record.hr, S_OK);
    EXPECT_EQ(record.references.size(), stored.size());
    EXPECT_TRUE(record.references == stored);
    EXPECT_EQ(record.transform, c.transform ? Moved() : untouched);
  }
}

}  // namespace
