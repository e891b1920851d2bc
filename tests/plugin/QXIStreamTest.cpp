#include "plugin/QXIStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "StreamBytes.h"
#include "platform/Bstr.h"
#include "platform/TaskMemory.h"
#include "plugin/GuardedBlock.h"
#include "plugin/OrvGeomReference.h"
#include "plugin/QXIdList.h"

namespace {

using platform::AllocationFailure;
using platform::TaskMemoryScope;

const Bytes kLittleMark = {0xCB, 0xE8};
const Bytes kBigMark = {0xD9, 0xE4};

// A scalar given by its little-endian bytes, in the stream's order.
Bytes Scalar(std::initializer_list<std::uint8_t> littleEndian, bool big) {
  Bytes b(littleEndian);
  if (big) std::reverse(b.begin(), b.end());
  return b;
}

struct MarkCase {
  const char* what;
  Bytes bytes;
  std::int32_t expected;  // the first int32 read after construction
  ULONGLONG positionAfterMark;
};

TEST(QXIStream, ByteOrderMarkAtTheStart) {
  const MarkCase cases[] = {
      {"little-endian mark", kLittleMark + Bytes{5, 0, 0, 0}, 5, 2},
      {"big-endian mark", kBigMark + Bytes{0, 0, 0, 5}, 5, 2},
      {"no mark: little-endian data from 0", Bytes{5, 0, 0, 0}, 5, 0},
      {"empty stream", Bytes{}, -1, 0},
      {"one byte", Bytes{0xCB}, -1, 0},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    ComPtr<IStream> stream = StreamOf(c.bytes);
    QXIStream reader(stream.Get(), QXIStream::kModeRead);
    EXPECT_EQ(PositionOf(stream.Get()), c.positionAfterMark);
    std::int32_t value = -1;
    EXPECT_EQ(reader.ReadInt32Array(&value, 1), S_OK);
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(reader.Failed(), c.expected == -1);
  }
}

TEST(QXIStream, ReaderInTheMiddleTakesTheOrderFromTheStart) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::int32_t expected;
    ULONGLONG positionAfterMark;
    int mode = QXIStream::kModeRead;
  };
  const Bytes filler(8, 0xAA);
  const Case cases[] = {
      {"big-endian stream, no mark at 10", kBigMark + filler + Be32(7), 7, 10},
      {"little-endian stream, no mark at 10", kLittleMark + filler + Le32(7), 7, 10},
      {"no mark anywhere", Bytes(10, 0x11) + Le32(7), 7, 10},
      // Data bytes that happen to form a mark are taken as one and consumed.
      {"CB E8 at 10 of a big-endian stream", kBigMark + filler + kLittleMark + Le32(7), 7, 12},
      {"D9 E4 at 10 of a little-endian stream", kLittleMark + filler + kBigMark + Be32(7), 7, 12},
      // Unless the reader is told they are data.
      {"reading on in a big-endian stream", kBigMark + filler + Be32(7), 7, 10, QXIStream::kModeReadOn},
      {"reading on over CB E8 in a big-endian stream", kBigMark + filler + Be32(0xCBE80007),
       static_cast<std::int32_t>(0xCBE80007), 10, QXIStream::kModeReadOn},
      {"reading on over D9 E4 in a little-endian stream", kLittleMark + filler + kBigMark + Bytes{0, 0}, 58585, 10,
       QXIStream::kModeReadOn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ComPtr<IStream> stream = StreamOf(c.bytes);
    SeekStream(stream.Get(), 10);
    QXIStream reader(stream.Get(), c.mode);
    EXPECT_EQ(PositionOf(stream.Get()), c.positionAfterMark);
    std::int32_t value = 0;
    reader.ReadInt32Array(&value, 1);
    EXPECT_EQ(value, c.expected);
  }
}

TEST(QXIStream, ConstructionModes) {
  struct Case {
    const char* what;
    int mode;
    StreamScript script;
    Bytes contentAfter;  // of a stream that held D9 E4 00 00 00 01
    std::int32_t firstValue;
  };
  const Bytes big = kBigMark + Be32(1);
  const Case cases[] = {
      {"auto, write access: writes the mark", QXIStream::kModeAuto, {.grfMode = STGM_WRITE},
       kLittleMark + Be32(1), 1 << 24},
      {"auto, read access: reads it", QXIStream::kModeAuto, {.grfMode = STGM_READ}, big, 1},
      {"auto, read-write has no write bit: reads it", QXIStream::kModeAuto, {.grfMode = STGM_READWRITE},
       big, 1},
      {"auto, failing Stat: neither", QXIStream::kModeAuto, {.statFails = true}, big, 0x0000E4D9},
      {"write", QXIStream::kModeWrite, {}, kLittleMark + Be32(1), 1 << 24},
      {"unknown mode: neither", 7, {}, big, 0x0000E4D9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ComPtr<IStream> stream = ScriptedStreamOf(big, c.script);
    QXIStream reader(stream.Get(), c.mode);
    EXPECT_EQ(ContentOf(stream.Get()), c.contentAfter);
    // Without a mark read, the stream counts as little-endian.
    std::int32_t value = 0;
    reader.ReadInt32Array(&value, 1);
    EXPECT_EQ(value, c.firstValue);
  }
}

TEST(QXIStream, ReleasesTheStreamItHolds) {
  ComPtr<IStream> stream = StreamOf(kLittleMark);
  const ULONG before = stream->AddRef() - 1;
  stream->Release();
  {
    QXIStream reader(stream.Get(), QXIStream::kModeRead);
    EXPECT_EQ(stream->AddRef() - 1, before + 1);
    stream->Release();
  }
  EXPECT_EQ(stream->AddRef() - 1, before);
  stream->Release();
}

class QXIStreamOrder : public testing::TestWithParam<bool> {};

TEST_P(QXIStreamOrder, ScalarsAreReversedPerComponentAndBytesNever) {
  const bool big = GetParam();
  const Bytes bytes = (big ? kBigMark : kLittleMark) + Scalar({0x02, 0x01}, big) +
                      Scalar({0x04, 0x03, 0x02, 0x01}, big) + Scalar({0xFF, 0xFF, 0xFF, 0xFF}, big) +
                      Scalar({8, 7, 6, 5, 4, 3, 2, 1}, big) + Scalar({0x00, 0x00, 0x80, 0x3F}, big) +
                      Scalar({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, big) + Scalar({1, 0, 0, 0}, big) +
                      Scalar({2, 0, 0, 0}, big) + Scalar({0, 0, 0, 0, 0, 0, 0x00, 0x40}, big) +
                      Scalar({0, 0, 0, 0, 0, 0, 0x08, 0x40}, big) + Scalar({0, 0, 0, 0, 0, 0, 0x10, 0x40}, big) +
                      Scalar({0x41, 0x00}, big) + Bytes{1, 2, 3};
  ComPtr<IStream> stream = StreamOf(bytes);
  QXIStream reader(stream.Get(), QXIStream::kModeRead);
  std::int16_t i16 = 0;
  std::int32_t i32 = 0;
  std::uint32_t u32 = 0;
  std::int64_t i64 = 0;
  float f = 0;
  double d = 0;
  QXInt2 pair{};
  QXDouble3 triple{};
  OLECHAR unit = 0;
  std::uint8_t raw[3] = {};
  reader.ReadInt16Array(&i16, 1);
  reader.ReadInt32Array(&i32, 1);
  reader.ReadInt32Array(&u32, 1);
  reader.ReadInt64Array(&i64, 1);
  reader.ReadFloatArray(&f, 1);
  reader.ReadDoubleArray(&d, 1);
  reader.ReadInt2Array(&pair, 1);
  reader.ReadDouble3Array(&triple, 1);
  reader.ReadInt16Array(&unit, 1);
  reader.ReadBytes(raw, 3);
  EXPECT_EQ(i16, 0x0102);
  EXPECT_EQ(i32, 0x01020304);
  EXPECT_EQ(u32, 0xFFFFFFFFu);
  EXPECT_EQ(i64, 0x0102030405060708);
  EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(d, 1.0);
  EXPECT_EQ(pair.x, 1);
  EXPECT_EQ(pair.y, 2);
  EXPECT_EQ(triple.x, 2.0);
  EXPECT_EQ(triple.y, 3.0);
  EXPECT_EQ(triple.z, 4.0);
  EXPECT_EQ(unit, u'A');
  EXPECT_EQ(raw[0], 1);
  EXPECT_EQ(raw[2], 3);
  EXPECT_FALSE(reader.Failed());
  EXPECT_EQ(reader.BytesLeft(), 0u);
}

TEST_P(QXIStreamOrder, StringLengthIsReversedItsCharactersAreNot) {
  const bool big = GetParam();
  ComPtr<IStream> stream =
      StreamOf((big ? kBigMark : kLittleMark) + Scalar({3, 0, 0, 0}, big) + Bytes{'x', 'y', 'z'});
  QXIStream reader(stream.Get(), QXIStream::kModeRead);
  char* text = nullptr;
  reader.ReadString(&text);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "xyz");
  GuardedFree(text);
}

TEST_P(QXIStreamOrder, ListItemsAreReversedOneByOne) {
  const bool big = GetParam();
  ComPtr<IStream> stream = StreamOf((big ? kBigMark : kLittleMark) + Scalar({2, 0, 0, 0}, big) +
                                    Scalar({1, 2, 0, 0}, big) + Scalar({9, 0, 0, 0}, big));
  QXIStream reader(stream.Get(), QXIStream::kModeRead);
  QXIdList list;
  list.AddUnique(77);
  reader.ReadList(list);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetCapacity(), 2);
  EXPECT_EQ(list.Data()[0], 0x0201u);
  EXPECT_EQ(list.Data()[1], 9u);
  EXPECT_FALSE(reader.Failed());
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, QXIStreamOrder, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "BigEndian" : "LittleEndian");
                         });

TEST(QXIStream, ShortReadKeepsUndeliveredValuesAndIsRemembered) {
  // Nine bytes for three int32: two arrive whole, the third not at all, and
  // the partly delivered bytes never reach it.
  ComPtr<IStream> stream = StreamOf(kBigMark + Be32(1) + Be32(2) + Bytes{0x7F});
  QXIStream reader(stream.Get(), QXIStream::kModeRead);
  std::int32_t values[3] = {-1, -1, -1};
  EXPECT_EQ(reader.ReadInt32Array(values, 3), S_OK);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], 2);
  EXPECT_EQ(values[2], -1);
  EXPECT_TRUE(reader.Failed());

  ComPtr<IStream> pairs = StreamOf(kLittleMark + Le32(4) + Bytes{1, 2});
  QXIStream pairReader(pairs.Get(), QXIStream::kModeRead);
  QXInt2 pair{-1, -1};
  pairReader.ReadInt2Array(&pair, 1);
  EXPECT_EQ(pair.x, 4);
  EXPECT_EQ(pair.y, -1);
}

TEST(QXIStream, AFailedReaderDeliversNothingMore) {
  // A negative list count is no list; what follows is not read as if it were.
  ComPtr<IStream> stream = StreamOf(kLittleMark + Le32(0xFFFFFFFF) + Le32(5));
  QXIStream reader(stream.Get(), QXIStream::kModeRead);
  QXIdList list;
  list.AddUnique(3);
  reader.ReadList(list);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_TRUE(reader.Failed());
  std::int32_t value = -1;
  reader.ReadInt32Array(&value, 1);
  EXPECT_EQ(value, -1);
}

TEST(QXIStream, StreamsThatDeliverLittleAtATimeOrHideTheirSize) {
  const Bytes bytes = kBigMark + Be32(3) + Bytes{'a', 'b', 'c'} + Be32(0x01020304);
  for (const StreamScript script : {StreamScript{.maxPerRead = 1}, StreamScript{.statFails = true}}) {
    ComPtr<IStream> stream = ScriptedStreamOf(bytes, script);
    QXIStream reader(stream.Get(), QXIStream::kModeRead);
    char* text = nullptr;
    reader.ReadString(&text);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "abc");
    GuardedFree(text);
    std::int32_t value = 0;
    reader.ReadInt32Array(&value, 1);
    EXPECT_EQ(value, 0x01020304);
    EXPECT_FALSE(reader.Failed());
  }
}

TEST(QXIStream, ReadStringLengths) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool null;
    std::string text;
    bool failed;
    ULONGLONG positionAfter;
  };
  const Case cases[] = {
      {"length 0: an allocated empty text", kLittleMark + Le32(0), false, "", false, 6},
      {"0xFFFFFFFF: null, nothing more read", kLittleMark + Le32(0xFFFFFFFF) + Bytes{'a'}, true, "", false, 6},
      {"no length at all: null", kLittleMark + Bytes{1, 0}, true, "", true, 4},
      {"longer than the stream: what is there", kLittleMark + Le32(0x7FFFFFF0) + Bytes{'a', 'b'}, false, "ab",
       true, 8},
      {"0xFFFFFFFE: what is there", kLittleMark + Le32(0xFFFFFFFE) + Bytes{'q'}, false, "q", true, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ComPtr<IStream> stream = StreamOf(c.bytes);
    QXIStream reader(stream.Get(), QXIStream::kModeRead);
    TaskMemoryScope scope;
    char* text = reinterpret_cast<char*>(1);
    reader.ReadString(&text);
    EXPECT_EQ(text == nullptr, c.null);
    if (text) {
      EXPECT_EQ(std::string(text), c.text);
      // The block holds the text and its zero, nothing the input does not justify.
      EXPECT_EQ(platform::TaskMemory::SizeOf(text - 16), kGuardOverhead + c.text.size() + 1);
    }
    EXPECT_EQ(reader.Failed(), c.failed);
    EXPECT_EQ(PositionOf(stream.Get()), c.positionAfter);
    GuardedFree(text);
    EXPECT_EQ(scope.LiveBlocks(), 0u);
  }
}

TEST(QXIStream, ReadStringWithoutMemoryLeavesItsBytes) {
  ComPtr<IStream> stream = StreamOf(kLittleMark + Le32(2) + Bytes{'h', 'i'});
  QXIStream reader(stream.Get(), QXIStream::kModeRead);
  char* text = nullptr;
  {
    AllocationFailure fail(1);
    reader.ReadString(&text);
  }
  EXPECT_EQ(text, nullptr);
  EXPECT_TRUE(reader.Failed());
  EXPECT_EQ(PositionOf(stream.Get()), 6u);
}

TEST(QXIStream, ReadListCounts) {
  struct Case {
    const char* what;
    Bytes bytes;
    LONG count;
    bool failed;
  };
  const Case cases[] = {
      {"count 0 empties the list", kLittleMark + Le32(0), 0, false},
      {"no count at all empties the list", kLittleMark, 0, true},
      {"negative count", kLittleMark + Le32(0x80000000), 0, true},
      {"more items than the stream holds", kLittleMark + Le32(0x7FFFFFFF) + Le32(4) + Le32(5) + Bytes{1}, 2,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TaskMemoryScope scope;
    {
      ComPtr<IStream> stream = StreamOf(c.bytes);
      QXIStream reader(stream.Get(), QXIStream::kModeRead);
      QXIdList list;
      list.AddUnique(1);
      reader.ReadList(list);
      EXPECT_EQ(list.GetCount(), c.count);
      EXPECT_EQ(list.GetCapacity(), c.count);
      EXPECT_EQ(reader.Failed(), c.failed);
      if (c.count == 2) {
        EXPECT_EQ(list.Data()[1], 5u);
      }
    }
    EXPECT_EQ(scope.LiveBlocks(), 0u);
  }
}

TEST(QXIStream, ReadListWithoutMemoryLeavesTheListEmptyAndItsBytes) {
  ComPtr<IStream> stream = StreamOf(kLittleMark + Le32(20) + Bytes(80, 1));
  QXIStream reader(stream.Get(), QXIStream::kModeRead);
  QXIdList list;
  for (std::uint32_t id = 1; id <= 3; ++id) list.AddUnique(id);
  {
    AllocationFailure fail(1, 0);
    reader.ReadList(list);
  }
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_TRUE(reader.Failed());
  EXPECT_EQ(PositionOf(stream.Get()), 6u);
}

TEST(QXIStream, TopologyIdRecordsCarryTheExtraValueOnlyForFlaggedTypes) {
  struct Case {
    std::uint32_t type;
    bool extra;
  };
  const Case cases[] = {{0x08000020, true},  {0x08004000, true},  {0x0800C020, true}, {0x08000000, false},
                        {0x00000020, false}, {0x7FFFFFFF, false}, {0x7FFFEFFF, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.type);
    EXPECT_EQ(TopoIdHasExtra(static_cast<std::int32_t>(c.type)), c.extra);
    ComPtr<IStream> stream = StreamOf(kBigMark + Be32(9) + Be32(c.type) + Be32(77) + Be32(9));
    QXIStream reader(stream.Get(), QXIStream::kModeRead);
    QXTopoId record{-1, -1, -1};
    reader.ReadTopoIdArray(&record, 1);
    EXPECT_EQ(record.id, 9);
    EXPECT_EQ(static_cast<std::uint32_t>(record.type), c.type);
    EXPECT_EQ(record.extra, c.extra ? 77 : 0);
    EXPECT_EQ(PositionOf(stream.Get()), c.extra ? 14u : 10u);

    ComPtr<IStream> written = StreamOf({});
    QXIStream writer(written.Get(), QXIStream::kModeWrite);
    writer.WriteTopoId(QXTopoId{9, static_cast<std::int32_t>(c.type), 77});
    EXPECT_EQ(ContentOf(written.Get()).size(), c.extra ? 14u : 10u);
  }
}

TEST(QXIStream, GeometryReferenceRecordsByVersion) {
  struct Case {
    std::uint32_t version;
    ULONGLONG size;
    LONG assemblyId;
  };
  for (const Case& c : {Case{1, 16, 0}, Case{0, 16, 0}, Case{2, 20, 30}, Case{0xFFFFFFFF, 20, 30}}) {
    SCOPED_TRACE(c.version);
    const Bytes record = c.size == 20 ? Le32(c.version) + Le32(30) + Le32(3) + Le32(41) + Le32(5)
                                      : Le32(c.version) + Le32(3) + Le32(41) + Le32(5);
    ComPtr<IStream> stream = StreamOf(kLittleMark + record);
    QXIStream reader(stream.Get(), QXIStream::kModeRead);
    OrvGeomReference records[1];
    records[0].SetModelKey(platform::AllocBstr(u"stale"));
    reader.ReadGeomRefArray(records, 1);
    EXPECT_EQ(PositionOf(stream.Get()), 2 + c.size);
    EXPECT_EQ(records[0].AssemblyId, c.assemblyId);
    EXPECT_EQ(records[0].PartId, 3);
    EXPECT_EQ(records[0].GeomRefId(), 41);
    EXPECT_EQ(records[0].GeomRefType, 5);
    EXPECT_EQ(records[0].OrvReferenceBaseType, 1);
    EXPECT_TRUE(records[0].ReferenceValid);
    EXPECT_EQ(records[0].GetModelKey(), nullptr);
  }
}

TEST(QXIStream, RecordsTheStreamCannotDeliverWholeAreNotAssigned) {
  ComPtr<IStream> stream = StreamOf(kLittleMark + Le32(2) + Le32(30) + Le32(3) + Le32(41) + Le32(5) + Le32(2) +
                                    Le32(31));
  QXIStream reader(stream.Get(), QXIStream::kModeRead);
  OrvGeomReference records[2];
  records[1].PartId = 99;
  reader.ReadGeomRefArray(records, 2);
  EXPECT_EQ(records[0].AssemblyId, 30);
  EXPECT_EQ(records[1].PartId, 99);
  EXPECT_EQ(records[1].AssemblyId, 0);
  EXPECT_TRUE(reader.Failed());
}

TEST(QXIStream, WritersPutMachineOrderBytes) {
  ComPtr<IStream> stream = StreamOf({});
  QXIStream writer(stream.Get(), QXIStream::kModeWrite);
  writer.WriteString(nullptr);
  writer.WriteString("ab");
  writer.WriteGeomRef(OrvGeomReference::FromStreamRecord(30, 3, 41, 5));
  QXIdList list;
  list.AddUnique(6);
  writer.WriteList(list);
  writer.WriteInt16(0x0102);
  writer.WriteByte(std::uint8_t{0xFF});
  const Bytes expected = kLittleMark + Le32(0) + Le32(2) + Bytes{'a', 'b'} + Le32(2) + Le32(30) + Le32(3) +
                         Le32(41) + Le32(5) + Le32(1) + Le32(6) + Bytes{0x02, 0x01, 0xFF};
  EXPECT_EQ(ContentOf(stream.Get()), expected);
}

TEST(QXIStream, WhatTheWritersWriteTheReadersReadBack) {
  ComPtr<IStream> stream = StreamOf({});
  {
    QXIStream writer(stream.Get(), QXIStream::kModeWrite);
    const std::int64_t i64[2] = {-5, 1LL << 40};
    const QXInt3 i3{1, -2, 3};
    const QXDouble2 d2{0.5, -0.25};
    const float floats[2] = {1.5f, -2.0f};
    const OrvGeomReference refs[2] = {OrvGeomReference::FromStreamRecord(1, 2, 3, 4),
                                      OrvGeomReference::FromStreamRecord(5, 6, 7, 8)};
    writer.WriteInt64Array(i64, 2);
    writer.WriteItem12(i3);
    writer.WriteItem16(d2);
    writer.WriteArray4(floats, 2);
    writer.WriteGeomRefArray(refs, 2);
    writer.WriteDouble(2.5);
    writer.WriteString("text");
  }
  SeekStream(stream.Get(), 0);
  QXIStream reader(stream.Get(), QXIStream::kModeRead);
  std::int64_t i64[2] = {};
  QXInt3 i3{};
  QXDouble2 d2{};
  float floats[2] = {};
  OrvGeomReference refs[2];
  double d = 0;
  char* text = nullptr;
  reader.ReadInt64Array(i64, 2);
  reader.ReadInt3Array(&i3, 1);
  reader.ReadDouble2Array(&d2, 1);
  reader.ReadFloatArray(floats, 2);
  reader.ReadGeomRefArray(refs, 2);
  reader.ReadDoubleArray(&d, 1);
  reader.ReadString(&text);
  EXPECT_EQ(i64[1], 1LL << 40);
  EXPECT_EQ(i3.y, -2);
  EXPECT_EQ(d2.y, -0.25);
  EXPECT_EQ(floats[1], -2.0f);
  EXPECT_EQ(refs[1].AssemblyId, 5);
  EXPECT_EQ(refs[1].GeomRefType, 8);
  EXPECT_EQ(d, 2.5);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "text");
  GuardedFree(text);
  EXPECT_FALSE(reader.Failed());
  EXPECT_EQ(reader.BytesLeft(), 0u);
}

TEST(QXIStream, VersionAndTheSingleFieldRecord) {
  ComPtr<IStream> stream = StreamOf(kBigMark + Be32(12));
  QXIStream reader(stream.Get(), QXIStream::kModeRead);
  EXPECT_EQ(reader.GetVersion(), 3004);
  QXTopoId record{-1, -1, -1};
  EXPECT_EQ(reader.QXStream::ReadInt32Record(record), S_FALSE);
  EXPECT_EQ(record.id, -1);
  EXPECT_EQ(reader.ReadInt32Record(record), S_OK);
  EXPECT_EQ(record.id, 12);
  EXPECT_EQ(record.type, 0);
  EXPECT_EQ(record.extra, 0);
}

}  // namespace
