// The streams the host writes, byte for byte in both byte orders.
#include <gtest/gtest.h>

#include "platform/Storage.h"
#include "sim/host/HostStorage.h"
#include "sim/host/HostStreams.h"

namespace {

using simhost::ByteOrder;
using Bytes = std::vector<std::uint8_t>;

// One entry pairing "ab" with "S1"; the tables show each as a four-byte length, its UTF-16 units,
// then two zero bytes.
simhost::StreamNames OneName() {
  simhost::StreamNames names;
  names.entries = {{u"ab", u"S1"}};
  return names;
}

// One value, a fingerprint, a block and a reference, so every section of a part stream appears in
// the goldens.
simhost::PartStream SmallPart() {
  simhost::PartStream part;
  part.partId = 5;
  part.values = {{1, u"d1", 2.5}};
  part.fingerprint.emplace(u"F");
  part.block = {0xAA};
  part.references = {{120, 0, "K7"}};
  return part;
}

// Only a value with an empty name; in the tables that name takes four zero bytes before the
// double.
simhost::AssemblyStream SmallAssembly() {
  simhost::AssemblyStream assembly;
  assembly.values = {{0, u"", -1.0}};
  return assembly;
}

// The bytes written are made when the suite is instantiated, so a writer that throws fails at
// registration and not inside a test.
struct Golden {
  const char* name;
  Bytes written;
  Bytes expected;
};

class HostStreamsGolden : public ::testing::TestWithParam<Golden> {};

// Whole-vector equality, so a mismatch prints both byte lists.
TEST_P(HostStreamsGolden, WritesTheHostsBytes) { EXPECT_EQ(GetParam().written, GetParam().expected); }

// Each writer runs in both orders, and the big-order tables show every multi-byte number reversed:
// part id 5 is 5,0,0,0 against 0,0,0,5, and 2.5 ends 0x04,0x40 against starting 0x40,0x04.
INSTANTIATE_TEST_SUITE_P(
    Streams, HostStreamsGolden,
    ::testing::Values(
        Golden{"StreamNamesLittle", simhost::WriteStreamNames(OneName(), ByteOrder::Little),
               {0xCB, 0xE8, 0, 0, 0, 0, 1, 0, 0, 0,                   //
                2, 0, 0, 0, 0x61, 0, 0x62, 0, 0, 0,                   // "ab"
                2, 0, 0, 0, 0x53, 0, 0x31, 0, 0, 0}},                 // "S1"
        Golden{"StreamNamesBig", simhost::WriteStreamNames(OneName(), ByteOrder::Big),
               {0xD9, 0xE4, 0, 0, 0, 0, 0, 0, 0, 1,                   //
                0, 0, 0, 2, 0, 0x61, 0, 0x62, 0, 0,                   //
                0, 0, 0, 2, 0, 0x53, 0, 0x31, 0, 0}},
        Golden{"PartLittle", simhost::WritePartStream(SmallPart(), ByteOrder::Little),
               {0xCB, 0xE8, 0xBC, 0x0B, 0, 0, 5, 0, 0, 0,             // mark, version 3004, part id
                1, 0, 0, 0,                                           // one value
                1, 0, 0, 0, 2, 0, 0, 0, 0x64, 0, 0x31, 0, 0, 0,       // tag, "d1"
                0, 0, 0, 0, 0, 0, 0x04, 0x40,                         // 2.5
                1, 0, 0, 0, 1, 0, 0, 0, 0x46, 0, 0, 0,                // fingerprint "F"
                1, 0, 0, 0, 0xAA,                                     // block
                1, 0, 0, 0, 120, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0x4B, 0x37}},  // reference "K7"
        Golden{"PartBig", simhost::WritePartStream(SmallPart(), ByteOrder::Big),
               {0xD9, 0xE4, 0, 0, 0x0B, 0xBC, 0, 0, 0, 5,             //
                0, 0, 0, 1,                                           //
                0, 0, 0, 1, 0, 0, 0, 2, 0, 0x64, 0, 0x31, 0, 0,       //
                0x40, 0x04, 0, 0, 0, 0, 0, 0,                         //
                0, 0, 0, 1, 0, 0, 0, 1, 0, 0x46, 0, 0,                //
                0, 0, 0, 1, 0xAA,                                     //
                0, 0, 0, 1, 0, 0, 0, 120, 0, 0, 0, 0, 0, 0, 0, 2, 0x4B, 0x37}},
        Golden{"AssemblyLittle", simhost::WriteAssemblyStream(SmallAssembly(), ByteOrder::Little),
               {0xCB, 0xE8, 0xBC, 0x0B, 0, 0, 0xAA, 0, 0, 0, 0x63, 0x42, 0x32, 0x01,  // version, stamps
                1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                   // one value: tag, empty name
                0, 0, 0, 0, 0, 0, 0xF0, 0xBF}},                       // -1.0
        Golden{"AssemblyBig", simhost::WriteAssemblyStream(SmallAssembly(), ByteOrder::Big),
               {0xD9, 0xE4, 0, 0, 0x0B, 0xBC, 0, 0, 0, 0xAA, 0x01, 0x32, 0x42, 0x63,  //
                0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0,                   //
                0xBF, 0xF0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// With referenceMark set, the reference data starts with its own mark, and the transform's 16
// doubles are written after that data.
TEST(HostStreams, ReferenceDataMayCarryItsOwnMarkAndTransformFollowsIt) {
  simhost::PartStream part;
  part.referenceMark = true;
  // All zeros but the last element, so only the final eight bytes are non-zero.
  part.transform = std::array<double, 16>{};
  (*part.transform)[15] = 1.0;
  const Bytes bytes = simhost::WritePartStream(part, ByteOrder::Big);
  // mark, version, id, count, flag, block size: 22 bytes; then the reference
  // data's own mark and its count; then 16 doubles.
  ASSERT_EQ(bytes.size(), 22u + 2 + 4 + 16 * 8);
  // Bytes 22 and 23 hold the reference data's mark, the same pair that opens a big-order stream.
  EXPECT_EQ(Bytes(bytes.begin() + 22, bytes.begin() + 24), (Bytes{0xD9, 0xE4}));
  // 1.0 as a big-order IEEE double is 0x3F, 0xF0 followed by six zero bytes.
  EXPECT_EQ(Bytes(bytes.end() - 8, bytes.end()), (Bytes{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
}

// Streams in different byte orders sit side by side in one storage, and each opens by name
// read-only and exclusive and yields exactly the bytes it was given.
TEST(HostStreams, StorageHandsTheStreamsOutByName) {
  const Bytes names = simhost::WriteStreamNames(OneName(), ByteOrder::Big);
  const Bytes part = simhost::WritePartStream(SmallPart(), ByteOrder::Little);
  ComPtr<IStorage> storage = simhost::MakeHostStorage({{u"StreamNames", names}, {u"S1", part}});
  ASSERT_TRUE(storage);
  for (const auto& [name, bytes] : {std::pair{u"StreamNames", names}, std::pair{u"S1", part}}) {
    ComPtr<IStream> stream;
    ASSERT_EQ(storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Put()), S_OK);
    EXPECT_EQ(platform::ReadAllBytes(stream.Get()), bytes);
  }
}

}  // namespace
