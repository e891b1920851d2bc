/*
 * Exercises the in-memory compound storage that OrvStgCreateDocfile returns for a null name. It
 * covers stream and sub-storage lookup by name regardless of case, refusal of an existing name
 * unless STGM_CREATE is given, and access checks on read-only and write-only openings, plus Stat,
 * EnumElements, RenameElement and DestroyElement. The helpers give each test a fresh storage, and
 * ReadStream turns any failed open into the text "<missing>" so absence can be compared like
 * content. The last test runs inside a TaskMemoryScope to prove that each name block from Stat and
 * enumeration is freed.
 */
#include "platform/Storage.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/ComPtr.h"
#include "platform/TaskMemory.h"

namespace {

// EXPECT_EQ is used because ASSERT_EQ can only return from a void function; on failure the
// returned pointer is empty and later calls through it crash the test.
ComPtr<IStorage> NewStorage() {
  ComPtr<IStorage> st;
  EXPECT_EQ(OrvStgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, st.Put()), S_OK);
  return st;
}

// ASSERT in a void helper returns only from the helper, so the calling test carries on after a
// failed create or write.
void WriteStream(IStorage* st, const char16_t* name, const std::string& bytes) {
  ComPtr<IStream> s;
  ASSERT_EQ(st->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, s.Put()), S_OK);
  ASSERT_EQ(s->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr), S_OK);
}

std::string ReadStream(IStorage* st, const char16_t* name) {
  ComPtr<IStream> s;
  // Any failing HRESULT, whatever its code, becomes the marker text rather than an error.
  if (FAILED(st->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, s.Put()))) return "<missing>";
  const auto bytes = platform::ReadAllBytes(s.Get());
  return std::string(bytes.begin(), bytes.end());
}

TEST(MemoryStorage, StreamsByNameWithoutRegardToCase) {
  ComPtr<IStorage> st = NewStorage();
  WriteStream(st.Get(), u"StreamNames", "names");
  WriteStream(st.Get(), u"Assembly", "asm");
  EXPECT_EQ(ReadStream(st.Get(), u"StreamNames"), "names");
  EXPECT_EQ(ReadStream(st.Get(), u"streamnames"), "names");
  EXPECT_EQ(ReadStream(st.Get(), u"Assembly"), "asm");

  ComPtr<IStream> s;
  // No element of that name exists, and on failure the output pointer is left null, as the next
  // check shows.
  EXPECT_EQ(st->OpenStream(u"gear[3]", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, s.Put()), STG_E_FILENOTFOUND);
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(st->OpenStream(nullptr, nullptr, STGM_READ, 0, s.Put()), STG_E_INVALIDPOINTER);
  EXPECT_EQ(st->OpenStream(u"a\\b", nullptr, STGM_READ, 0, s.Put()), STG_E_INVALIDNAME);
}

TEST(MemoryStorage, CreateRefusesAnExistingNameUnlessAskedToReplace) {
  ComPtr<IStorage> st = NewStorage();
  WriteStream(st.Get(), u"Part", "old");
  ComPtr<IStream> s;
  // Without STGM_CREATE the existing name is refused and the old bytes stay; with it the stream is
  // replaced by an empty one.
  EXPECT_EQ(st->CreateStream(u"Part", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, s.Put()), STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(ReadStream(st.Get(), u"Part"), "old");
  EXPECT_EQ(st->CreateStream(u"Part", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, s.Put()), S_OK);
  EXPECT_EQ(ReadStream(st.Get(), u"Part"), "");
  // A stream is no storage and the reverse.
  ComPtr<IStorage> sub;
  EXPECT_EQ(st->OpenStorage(u"Part", nullptr, STGM_READ, nullptr, 0, sub.Put()), STG_E_FILENOTFOUND);
  ASSERT_EQ(st->CreateStorage(u"Sub", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, sub.Put()), S_OK);
  EXPECT_EQ(st->OpenStream(u"Sub", nullptr, STGM_READ, 0, s.Put()), STG_E_FILENOTFOUND);
  WriteStream(sub.Get(), u"Inner", "in");
  ComPtr<IStorage> again;
  // The lowercase name finds the storage created as "Sub", and a stream written through the first
  // handle is seen through the second.
  ASSERT_EQ(st->OpenStorage(u"sub", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, again.Put()), S_OK);
  EXPECT_EQ(ReadStream(again.Get(), u"Inner"), "in");
}

TEST(MemoryStorage, ReadOnlyOpeningsRefuseWrites) {
  ComPtr<IStorage> st = NewStorage();
  WriteStream(st.Get(), u"Data", "abc");
  ComPtr<IStream> ro;
  ASSERT_EQ(st->OpenStream(u"Data", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, ro.Put()), S_OK);
  // The count is seeded with 7 so the check below proves that a refused Write stores 0 in it.
  ULONG n = 7;
  EXPECT_EQ(ro->Write("x", 1, &n), STG_E_ACCESSDENIED);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(ro->SetSize(platform::MakeULargeInteger(0)), STG_E_ACCESSDENIED);
  STATSTG stat{};
  ASSERT_EQ(ro->Stat(&stat, STATFLAG_NONAME), S_OK);
  // The low two bits of grfMode hold the access mode, and STATFLAG_NONAME leaves the name null so
  // there is nothing to free.
  EXPECT_EQ(stat.grfMode & 3, STGM_READ);
  EXPECT_EQ(stat.pwcsName, nullptr);

  ComPtr<IStream> wo;
  // A write-only opening refuses reads in turn.
  ASSERT_EQ(st->OpenStream(u"Data", nullptr, STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, wo.Put()), S_OK);
  char c;
  EXPECT_EQ(wo->Read(&c, 1, nullptr), STG_E_ACCESSDENIED);

  // A storage opened for reading refuses every change and write openings.
  ComPtr<IStorage> sub, roSub;
  ASSERT_EQ(st->CreateStorage(u"Sub", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, sub.Put()), S_OK);
  WriteStream(sub.Get(), u"S", "s");
  ASSERT_EQ(st->OpenStorage(u"Sub", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, roSub.Put()), S_OK);
  ComPtr<IStream> s;
  // A read-only parent refuses both a new stream and a read-write opening of an existing one, and
  // after the refused destroy the stream is still readable.
  EXPECT_EQ(roSub->CreateStream(u"New", STGM_CREATE | STGM_READWRITE, 0, 0, s.Put()), STG_E_ACCESSDENIED);
  EXPECT_EQ(roSub->OpenStream(u"S", nullptr, STGM_READWRITE, 0, s.Put()), STG_E_ACCESSDENIED);
  EXPECT_EQ(roSub->DestroyElement(u"S"), STG_E_ACCESSDENIED);
  EXPECT_EQ(ReadStream(roSub.Get(), u"S"), "s");
  // Creating needs write access in the new element's mode.
  EXPECT_EQ(st->CreateStream(u"X", STGM_READ, 0, 0, s.Put()), STG_E_INVALIDFLAG);
}

TEST(MemoryStorage, StatEnumerateDestroyAndRename) {
  // The scope counts task-memory blocks; the inner block releases the storage and streams before
  // the final check that each pwcsName was freed.
  platform::TaskMemoryScope scope;
  {
    ComPtr<IStorage> st = NewStorage();
    WriteStream(st.Get(), u"Alpha", "12345");
    WriteStream(st.Get(), u"Beta", "1");
    ComPtr<IStorage> sub;
    ASSERT_EQ(st->CreateStorage(u"Gamma", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, sub.Put()), S_OK);

    ComPtr<IStream> alpha;
    // The stream is opened by a lowercase name, yet Stat reports the name as created.
    ASSERT_EQ(st->OpenStream(u"alpha", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, alpha.Put()), S_OK);
    STATSTG stat{};
    ASSERT_EQ(alpha->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    // The stored name, as created.
    EXPECT_EQ(std::u16string(stat.pwcsName), u"Alpha");
    EXPECT_EQ(stat.cbSize.QuadPart, 5u);
    CoTaskMemFree(stat.pwcsName);

    ComPtr<IEnumSTATSTG> items;
    ASSERT_EQ(st->EnumElements(0, nullptr, 0, items.Put()), S_OK);
    std::set<std::pair<std::u16string, DWORD>> seen;
    STATSTG one{};
    ULONG fetched = 0;
    // Items are fetched one at a time until Next gives anything but S_OK or a short fetch; a set
    // is used because enumeration order is not checked.
    while (items->Next(1, &one, &fetched) == S_OK && fetched == 1) {
      seen.insert({one.pwcsName, one.type});
      CoTaskMemFree(one.pwcsName);
    }
    EXPECT_EQ(seen, (std::set<std::pair<std::u16string, DWORD>>{
                        {u"Alpha", STGTY_STREAM}, {u"Beta", STGTY_STREAM}, {u"Gamma", STGTY_STORAGE}}));

    // Renaming onto a taken name fails and leaves both elements; renaming onto a free name moves
    // the bytes to the new name.
    EXPECT_EQ(st->RenameElement(u"Beta", u"Alpha"), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(st->RenameElement(u"Beta", u"Delta"), S_OK);
    EXPECT_EQ(ReadStream(st.Get(), u"Delta"), "1");
    EXPECT_EQ(ReadStream(st.Get(), u"Beta"), "<missing>");

    // An open stream keeps its bytes after its name is destroyed.
    EXPECT_EQ(st->DestroyElement(u"Alpha"), S_OK);
    // The name is already gone, so a second destroy finds nothing.
    EXPECT_EQ(st->DestroyElement(u"Alpha"), STG_E_FILENOTFOUND);
    EXPECT_EQ(platform::ReadAllBytes(alpha.Get()).size(), 5u);
  }
  // Zero here shows that every block allocated inside the scope was released.
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

}  // namespace
