/*
 * Tests the memory stream behind CreateMemoryStream and OrvCreateStreamOnHGlobal: seeking from
 * each origin, reads and writes past the end, SetSize, CopyTo, Stat, Clone and behaviour under
 * allocation failure. NewStream seeds a stream with given bytes, and Position reads the current
 * offset without moving it. The out-of-memory test uses AllocationFailure from the task-memory
 * tracker to make chosen allocations fail.
 */
#include "platform/Stream.h"

#include <gtest/gtest.h>

#include "platform/ComPtr.h"
#include "platform/TaskMemory.h"

namespace {

using platform::MakeLargeInteger;
using platform::MakeULargeInteger;

ComPtr<IStream> NewStream(std::vector<std::uint8_t> bytes = {}) {
  ComPtr<IStream> s;
  EXPECT_EQ(platform::CreateMemoryStream(bytes, s.Put()), S_OK);
  return s;
}

ULONGLONG Position(IStream* s) {
  ULARGE_INTEGER pos{};
  // Seeking by 0 from STREAM_SEEK_CUR reports the position without changing it; the result is
  // unchecked, so a failed seek reads as 0.
  s->Seek(MakeLargeInteger(0), STREAM_SEEK_CUR, &pos);
  return pos.QuadPart;
}

TEST(MemoryStream, ReadsWritesAndSeeksFromEachOrigin) {
  ComPtr<IStream> s;
  ASSERT_EQ(OrvCreateStreamOnHGlobal(nullptr, TRUE, s.Put()), S_OK);
  ULONG n = 0;
  ASSERT_EQ(s->Write("abcdef", 6, &n), S_OK);
  EXPECT_EQ(n, 6u);

  struct SeekCase {
    LONGLONG move;
    DWORD origin;
    HRESULT hr;
    ULONGLONG position;
  };
  // The cases run in order on one 6-byte stream, each starting where the last left off. After the
  // first two the position is 2, and -1 from the end gives 5. A seek before 0 or to the unknown
  // origin 7 fails and keeps the previous position, 0 and then 10. Seeking to 10, past the end, is
  // allowed.
  const SeekCase cases[] = {
      {0, STREAM_SEEK_SET, S_OK, 0},   {2, STREAM_SEEK_CUR, S_OK, 2},  {-1, STREAM_SEEK_END, S_OK, 5},
      {-6, STREAM_SEEK_END, S_OK, 0},  {-1, STREAM_SEEK_SET, STG_E_INVALIDFUNCTION, 0},
      {10, STREAM_SEEK_SET, S_OK, 10}, {0, 7, STG_E_INVALIDFUNCTION, 10},
  };
  for (const auto& c : cases) {
    ULARGE_INTEGER pos{};
    EXPECT_EQ(s->Seek(MakeLargeInteger(c.move), c.origin, &pos), c.hr) << c.move << " from " << c.origin;
    EXPECT_EQ(Position(s.Get()), c.position);
  }

  // Reading past the end gives nothing, with success.
  char buf[8] = {};
  // The position is 10 in a 6-byte stream, so the read succeeds with nothing.
  EXPECT_EQ(s->Read(buf, 8, &n), S_OK);
  EXPECT_EQ(n, 0u);
  // Writing past the end fills the gap with zeros.
  EXPECT_EQ(s->Write("Z", 1, &n), S_OK);
  // The write at offset 10 grows the stream to 11 bytes with zeros at offsets 6 to 9; ReadAllBytes
  // gives every byte from the start.
  EXPECT_EQ(platform::ReadAllBytes(s.Get()),
            (std::vector<std::uint8_t>{'a', 'b', 'c', 'd', 'e', 'f', 0, 0, 0, 0, 'Z'}));

  s->Seek(MakeLargeInteger(4), STREAM_SEEK_SET, nullptr);
  EXPECT_EQ(s->Read(buf, 8, &n), S_OK);
  // From offset 4 of 11 bytes seven remain: e, f, four zeros and Z.
  EXPECT_EQ(n, 7u);
  EXPECT_EQ(std::string(buf, 2), "ef");
}

TEST(MemoryStream, SetSizeCutsOrZeroExtendsAndKeepsThePosition) {
  ComPtr<IStream> s = NewStream({1, 2, 3, 4});
  s->Seek(MakeLargeInteger(3), STREAM_SEEK_SET, nullptr);
  // Cutting to 2 bytes leaves the position at 3, past the new end; growing to 5 pads with zeros
  // instead of bringing back 3 and 4.
  EXPECT_EQ(s->SetSize(MakeULargeInteger(2)), S_OK);
  EXPECT_EQ(Position(s.Get()), 3u);
  EXPECT_EQ(s->SetSize(MakeULargeInteger(5)), S_OK);
  EXPECT_EQ(platform::ReadAllBytes(s.Get()), (std::vector<std::uint8_t>{1, 2, 0, 0, 0}));
}

TEST(MemoryStream, CopyToCopiesFromThePositionAndReportsCounts) {
  ComPtr<IStream> source = NewStream({10, 11, 12, 13, 14});
  ComPtr<IStream> target = NewStream();
  source->Seek(MakeLargeInteger(1), STREAM_SEEK_SET, nullptr);
  ULARGE_INTEGER read{}, written{};
  // A limit beyond the end copies what is there (the callers pass the maximum).
  EXPECT_EQ(source->CopyTo(target.Get(), MakeULargeInteger(~0ull), &read, &written), S_OK);
  EXPECT_EQ(read.QuadPart, 4u);
  EXPECT_EQ(written.QuadPart, 4u);
  EXPECT_EQ(Position(source.Get()), 5u);
  EXPECT_EQ(Position(target.Get()), 4u);
  EXPECT_EQ(platform::ReadAllBytes(target.Get()), (std::vector<std::uint8_t>{11, 12, 13, 14}));

  source->Seek(MakeLargeInteger(0), STREAM_SEEK_SET, nullptr);
  // A limit of 2 stops after two bytes even though more remain, and a null target is refused.
  EXPECT_EQ(source->CopyTo(target.Get(), MakeULargeInteger(2), &read, &written), S_OK);
  EXPECT_EQ(read.QuadPart, 2u);
  EXPECT_EQ(source->CopyTo(nullptr, MakeULargeInteger(2), nullptr, nullptr), STG_E_INVALIDPOINTER);
}

TEST(MemoryStream, StatGivesSizeModeAndNoNameForAPlainStream) {
  ComPtr<IStream> s = NewStream({1, 2, 3});
  STATSTG st{};
  EXPECT_EQ(s->Stat(&st, STATFLAG_DEFAULT), S_OK);
  EXPECT_EQ(st.type, DWORD{STGTY_STREAM});
  EXPECT_EQ(st.cbSize.QuadPart, 3u);
  // A plain memory stream has no name, so even STATFLAG_DEFAULT yields a null pwcsName with
  // nothing to free.
  EXPECT_EQ(st.grfMode, STGM_READWRITE);
  EXPECT_EQ(st.pwcsName, nullptr);
}

TEST(MemoryStream, CloneSharesBytesButNotThePosition) {
  ComPtr<IStream> s = NewStream({1, 2, 3});
  s->Seek(MakeLargeInteger(1), STREAM_SEEK_SET, nullptr);
  ComPtr<IStream> c;
  // The clone starts at the source's position, 1; its write moves only its own position but
  // changes the byte the source sees.
  ASSERT_EQ(s->Clone(c.Put()), S_OK);
  EXPECT_EQ(Position(c.Get()), 1u);
  c->Write("\x09", 1, nullptr);
  EXPECT_EQ(Position(s.Get()), 1u);
  EXPECT_EQ(platform::ReadAllBytes(s.Get()), (std::vector<std::uint8_t>{1, 9, 3}));
}

TEST(MemoryStream, OutOfMemoryFailsCreationAndWritesWithoutDamage) {
  platform::TaskMemoryScope scope;
  {
    // The very first allocation fails, which is enough for creation to fail and leave the output
    // null.
    platform::AllocationFailure fail(1);
    ComPtr<IStream> s;
    EXPECT_EQ(OrvCreateStreamOnHGlobal(nullptr, TRUE, s.Put()), E_OUTOFMEMORY);
    EXPECT_EQ(s, nullptr);
  }
  ComPtr<IStream> s = NewStream({1, 2});
  {
    // With every allocation failing, growing by 100000 bytes reports STG_E_MEDIUMFULL and a count
    // of 0, and neither this write nor SetSize alters the two existing bytes.
    platform::AllocationFailure fail(1, 0);
    std::vector<std::uint8_t> big(100000, 7);
    ULONG n = 99;
    s->Seek(MakeLargeInteger(0), STREAM_SEEK_END, nullptr);
    EXPECT_EQ(s->Write(big.data(), static_cast<ULONG>(big.size()), &n), STG_E_MEDIUMFULL);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(s->SetSize(MakeULargeInteger(100000)), STG_E_MEDIUMFULL);
  }
  EXPECT_EQ(platform::ReadAllBytes(s.Get()), (std::vector<std::uint8_t>{1, 2}));
  // The stream is released before the count so that its memory is not counted as live.
  s.Reset();
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

}  // namespace
