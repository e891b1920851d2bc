// The stored references of a part input stream: entries in either byte
// order, with or without a mark of their own, and blocks that claim more
// than they hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/ComPtr.h"
#include "platform/Stream.h"
#include "platform/TextConversion.h"
#include "transfer/PartDataCollector.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins two byte vectors: a is taken by value, so b is appended to that copy and the joined copy
// is returned.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Writes the value's four bytes, lowest first unless big. For example, 120 gives 78 00 00 00
// little-endian and 00 00 00 78 big-endian (hex). A negative value goes through its unsigned form,
// so -5 little-endian is FB FF FF FF.
Bytes Int32(std::int32_t value, bool big) {
  Bytes bytes(4);
  for (int i = 0; i < 4; ++i) bytes[big ? 3 - i : i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
  return bytes;
}

// Builds a reference block one field at a time. big sets the byte order of every integer it
// writes, and each call returns the block so calls can be chained.
struct Block {
  bool big = false;
  Bytes bytes;
  Block& Int(std::int32_t value) {
    const Bytes more = Int32(value, big);
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
  Block& Text(const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  // One entry is its number, a zero word, the key's byte length, then the key's bytes with no
  // terminator. Entry(120, "OLDP7") adds 4 + 4 + 4 + 5 = 17 bytes.
  Block& Entry(std::int32_t number, const std::string& key) {
    return Int(number).Int(0).Int(static_cast<std::int32_t>(key.size())).Text(key);
  }
};

const Bytes kLittleMark = {0xCB, 0xE8};
const Bytes kBigMark = {0xD9, 0xE4};

// The stream: its own start (a mark and a skipped word), then the block; the
// reader is at the block.
std::map<std::u16string, std::int32_t> Read(const Bytes& start, const Bytes& block) {
  // Start and block form one memory stream. The seek below then leaves the reader at the first
  // byte of the block.
  Bytes all = start;
  all.insert(all.end(), block.begin(), block.end());
  ComPtr<IStream> stream;
  EXPECT_EQ(platform::CreateMemoryStream(all, stream.Put()), S_OK);
  stream->Seek(platform::MakeLargeInteger(static_cast<LONGLONG>(start.size())), STREAM_SEEK_SET, nullptr);
  PartDataCollector collector;
  collector.ReadReferenceData(stream.Get());
  // Copied into a std::map so each expectation compares the whole set of keys and numbers at once.
  return {collector.referenceMap.begin(), collector.referenceMap.end()};
}

TEST(ReferenceData, EntriesInEitherByteOrder) {
  // The little-endian mark followed by the four-byte word the reader skips.
  const Bytes littleStart = kLittleMark + Bytes{0, 0, 0, 0};
  struct Case {
    const char* name;
    Bytes start;
    Bytes block;
  };
  Block little;
  little.Int(2).Entry(120, "OLDP7").Entry(-5, "PART\xc3\x9c");
  Block big{true, {}};
  big.Int(2).Entry(120, "OLDP7").Entry(-5, "PART\xc3\x9c");
  // This block begins with the big-endian mark itself. Its entries are expected to read correctly
  // behind a little-endian stream start.
  Block ownMark{true, kBigMark};
  ownMark.Int(2).Entry(120, "OLDP7").Entry(-5, "PART\xc3\x9c");
  const Case cases[] = {
      {"little-endian, no mark of its own", littleStart, little.bytes},
      {"big-endian stream, no mark of its own", kBigMark + Bytes{0, 0, 0, 0}, big.bytes},
      {"a big-endian mark of its own in a little-endian stream", littleStart, ownMark.bytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.start, c.block), (std::map<std::u16string, std::int32_t>{{u"OLDP7", 120}, {u"PART\u00dc", -5}}));
  }
}

TEST(ReferenceData, TheFirstNumberOfAKeyStays) {
  Block block;
  // Both entries use key K. The map keeps 1, the number read first.
  block.Int(2).Entry(1, "K").Entry(2, "K");
  EXPECT_EQ(Read(kLittleMark, block.bytes), (std::map<std::u16string, std::int32_t>{{u"K", 1}}));
}

TEST(ReferenceData, ABlockEndsWhereItsDataEnds) {
  struct Case {
    const char* name;
    Block block;
    std::map<std::u16string, std::int32_t> read;
  };
  Case cases[] = {
      {"no entries", Block{}, {}},
      {"a negative count", Block{}, {}},
      {"a count beyond the entries", Block{}, {{u"A", 1}}},
      {"a negative key length", Block{}, {{u"A", 1}}},
      {"a key length beyond the stream", Block{}, {{u"A", 1}}},
      {"a key with a zero inside", Block{}, {{u"AB", 3}}},
  };
  // Each case's block is filled here, through builder calls on the array element itself.
  cases[0].block.Int(0);
  // A count of -3 yields nothing, even though a whole entry follows it.
  cases[1].block.Int(-3).Entry(1, "A");
  // A count of a million with one entry behind it yields that one entry, and reading ends with the
  // data.
  cases[2].block.Int(1000000).Entry(1, "A");
  // The second entry gives number 2, the zero word, then length -1. Only A is kept.
  cases[3].block.Int(3).Entry(1, "A").Int(2).Int(0).Int(-1).Text("B");
  // The second entry claims 0x7FFFFFFF key bytes with one byte left in the stream, so only A is
  // kept.
  cases[4].block.Int(3).Entry(1, "A").Int(2).Int(0).Int(0x7FFFFFFF).Text("B");
  // A four-byte key with a zero after AB is expected back as AB, cut at the zero.
  cases[5].block.Int(1).Entry(3, std::string("AB\0C", 4));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(kLittleMark, c.block.bytes), c.read);
  }
}

}  // namespace
