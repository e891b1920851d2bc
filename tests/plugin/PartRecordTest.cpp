// A part's stored record read back from its input stream: the fingerprint and
// transform only when the stream holds them whole, the references behind a
// block of any claimed size, in either byte order.
#include <array>
#include <cmath>
#include <limits>

#include "PlugInFixture.h"
#include "StreamBytes.h"
#include "platform/Bstr.h"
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

TEST_F(PartRecordTest, TheRecordIsReadPastTheValuesAndTheBlockInEitherOrder) {
  std::array<double, 16> untouched{};
  untouched.fill(-1);
  for (int smart : {0, 1}) {
    SmartUpdate(smart);
    for (ByteOrder order : kOrders) {
      SCOPED_TRACE(std::string(OrderName(order)) + (smart ? ", smart update" : ""));
      const Record record = Read(simhost::WritePartStream(Stored(), order));
      EXPECT_EQ(record.hr, S_OK);
      EXPECT_EQ(record.fingerprint, u"BRACKET:1250.5");
      EXPECT_EQ(record.references, kStoredReferences);
      // Without smart update the trailing transform is not read.
      EXPECT_EQ(record.transform, smart ? Moved() : untouched);
    }
  }
}

TEST_F(PartRecordTest, WhatTheStreamDoesNotHoldWholeLeavesTheCallersValues) {
  SmartUpdate(1);
  std::array<double, 16> untouched{};
  untouched.fill(-1);
  const double kNan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    simhost::PartStream part;
    const char16_t* fingerprint;
    bool references;
    bool transform;
  };
  Case cases[] = {
      {"no fingerprint", Stored(), u"before", true, true},
      {"a NaN in the transform", Stored(), u"BRACKET:1250.5", true, false},
      {"an infinity in the transform", Stored(), u"BRACKET:1250.5", true, false},
      {"no transform", Stored(), u"BRACKET:1250.5", true, false},
      {"a block of 2^31-1 bytes the stream does not hold", Stored(), u"BRACKET:1250.5", false, false},
  };
  cases[0].part.fingerprint.reset();
  (*cases[1].part.transform)[6] = kNan;
  (*cases[2].part.transform)[15] = std::numeric_limits<double>::infinity();
  cases[3].part.transform.reset();
  for (ByteOrder order : kOrders) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + OrderName(order));
      Bytes bytes = simhost::WritePartStream(c.part, order);
      if (std::string(c.name).starts_with("a block")) {
        // The block's size field follows the values and the fingerprint.
        const std::size_t at = bytes.size() - 5 - 4 - (4 + 2 * (12 + 9)) - 16 * 8;
        const Bytes size = Int32In(order, 0x7FFFFFFF);
        std::copy(size.begin(), size.end(), bytes.begin() + at);
      }
      const Record record = Read(bytes);
      EXPECT_EQ(record.hr, S_OK);
      EXPECT_EQ(record.fingerprint, c.fingerprint);
      EXPECT_EQ(record.references, c.references ? kStoredReferences : References{});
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

TEST_F(PartRecordTest, AReferenceCountThatLooksLikeAByteOrderMarkIsACount) {
  SmartUpdate(0);
  // 59595 and 58585 are stored as CB E8 00 00 and D9 E4 00 00: the two marks.
  for (std::int32_t count : {59595, 58585}) {
    SCOPED_TRACE(count);
    simhost::PartStream part = Stored();
    part.transform.reset();
    Bytes bytes = simhost::WritePartStream(part, ByteOrder::Little);
    const std::size_t at = bytes.size() - 2 * (12 + 9) - 4;
    const Bytes claimed = Le32(count);
    std::copy(claimed.begin(), claimed.end(), bytes.begin() + at);
    // The stream holds two of the references it claims: those two are read.
    EXPECT_EQ(Read(bytes).references, kStoredReferences);
  }
}

}  // namespace
