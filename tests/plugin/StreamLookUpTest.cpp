// The host's input storage: the "StreamNames" map and the look-up of the
// stream that holds a part's or component's stored values.
#include "sim/host/HostStorage.h"
#include "PlugInFixture.h"

namespace {

using simhost::ByteOrder;

class StreamLookUpTest : public PlugInTest {
 protected:
  void Read(const std::vector<std::pair<std::u16string, std::u16string>>& names, ByteOrder order = ByteOrder::Little) {
    ComPtr<IStorage> storage = InputStorage(names, {}, order);
    ASSERT_EQ(plugIn->AttachStorage(storage.Get()), S_OK);
    ASSERT_EQ(plugIn->ReadStreamNames(), S_OK);
  }
  // The stream found (or "-" for none) and the stored part name.
  std::pair<std::u16string, std::u16string> LookUp(std::u16string_view name, int flag) {
    BstrHolder stream;
    const HRESULT hr = plugIn->LookUpPartStream(name, stream.Put(), flag);
    BstrHolder stored = BstrHolder::Adopt(plugIn->GetStoredPartName());
    if (FAILED(hr)) {
      EXPECT_EQ(hr, E_INVALIDARG);
      return {u"-", stored.ToU16String()};
    }
    return {stream.ToU16String(), stored.ToU16String()};
  }
};

TEST_F(StreamLookUpTest, LookUpsByPathByNameAndByPathUnderAnotherName) {
  Read({{u"bolt", u"S1"}, {u"asm[3]", u"S2"}, {u"asm[31]", u"S3"}, {u"asm[3,5]", u"S4"}, {u"PEPIPlaceholder", u"S5"},
        {u"[7]", u"S6"}});
  struct Case {
    std::u16string name;
    int flag;
    std::u16string stream;
    std::u16string stored;
  };
  const Case cases[] = {
      {u"bolt", 1, u"S1", u""},           // the whole name
      {u"bolt", 0, u"-", u""},            // flag 0 asks for a path
      {u"PEPIPlaceholder", 1, u"-", u""},  // never a stream of its own
      {u"part[7]", 0, u"S6", u""},        // the path alone is a key
      {u"asm[3]", 0, u"S2", u""},         // the whole name
      {u"other[3]", 0, u"S2", u"asm"},    // the path under another model name
      {u"other[31]", 0, u"S3", u"asm"},
      {u"other[3,5]", 0, u"S4", u"asm"},
      {u"other[3,6]", 0, u"-", u""},      // no component of that path
      {u"other", 1, u"-", u""},           // no path: no component stream
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookUp(c.name, c.flag), std::make_pair(c.stream, c.stored)) << platform::ToUtf8(c.name);
  }
}

TEST_F(StreamLookUpTest, APathNeverFindsALongerPath) {
  // Only longer paths under another name: [3] must not take their values.
  Read({{u"asm[31]", u"S3"}, {u"asm[3,5]", u"S4"}});
  EXPECT_EQ(LookUp(u"other[3]", 0), std::make_pair(std::u16string(u"-"), std::u16string()));
  EXPECT_EQ(LookUp(u"other[31]", 0), std::make_pair(std::u16string(u"S3"), std::u16string(u"asm")));
}

TEST_F(StreamLookUpTest, ThePartsOwnStreamIsNeverAComponentsStream) {
  Read({{u"asm[3]", u"S2"}});
  EXPECT_EQ(LookUp(u"bracket", 1).first, u"-");
}

TEST_F(StreamLookUpTest, TheFirstStreamNamedForAKeyStays) {
  Read({{u"bolt", u"S1"}, {u"bolt", u"S9"}}, ByteOrder::Big);
  EXPECT_EQ(LookUp(u"bolt", 1).first, u"S1");
  Read({{u"bolt", u"S7"}});
  EXPECT_EQ(LookUp(u"bolt", 1).first, u"S1") << "the map lives until Terminate";
  plugIn->Terminate();
  Read({{u"bolt", u"S7"}});
  EXPECT_EQ(LookUp(u"bolt", 1).first, u"S7");
}

TEST_F(StreamLookUpTest, AStreamNamesCountBeyondItsBytesStopsAtTheEnd) {
  simhost::StreamWriter w(ByteOrder::Little);
  w.Mark();
  w.Int32(0);
  w.Int32(-1);  // 0xFFFFFFFF pairs announced
  w.Text(u"bolt");
  w.Text(u"S1");
  w.Text(u"nut");  // a pair cut short
  ComPtr<IStorage> storage = simhost::MakeHostStorage({{u"StreamNames", w.Take()}});
  ASSERT_EQ(plugIn->AttachStorage(storage.Get()), S_OK);
  ASSERT_EQ(plugIn->ReadStreamNames(), S_OK);
  EXPECT_EQ(plugIn->GetStreamNames().size(), 1u);
  EXPECT_EQ(LookUp(u"bolt", 1).first, u"S1");
}

// A path under several other names finds the first of them in the map's
// order, also as the map grows and after it was emptied; a path that its
// "]" does not close is compared with the start of every key's path.
TEST_F(StreamLookUpTest, APathUnderSeveralNamesFindsTheFirstInTheMapsOrder) {
  Read({{u"b[3]", u"SB"}, {u"[5]@#$%=c[5]", u"SC"}});
  EXPECT_EQ(LookUp(u"other[3]", 0), std::make_pair(std::u16string(u"SB"), std::u16string(u"b")));
  Read({{u"a[3]", u"SA"}});
  EXPECT_EQ(LookUp(u"other[3]", 0), std::make_pair(std::u16string(u"SA"), std::u16string(u"a")));
  EXPECT_EQ(LookUp(u"p[5]", 0), std::make_pair(std::u16string(u"SC"), std::u16string(u"[5]@#$%=c")));
  EXPECT_EQ(LookUp(u"other[3", 0).first, u"SA") << "an unclosed path starts the key's path";
  plugIn->Terminate();
  EXPECT_EQ(LookUp(u"other[3]", 0).first, u"-");
}

TEST_F(StreamLookUpTest, StreamCopiesAndStorages) {
  ComPtr<IStorage> storage = simhost::MakeHostStorage({{u"Part1", {1, 2, 3}}});
  ComPtr<IStream> copy;
  ASSERT_EQ(OpenStreamCopy(storage.Get(), u"Part1", copy.Put()), S_OK);
  EXPECT_EQ(platform::ReadAllBytes(copy.Get()), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(OpenStreamCopy(storage.Get(), u"Part2", copy.Put()), STG_E_FILENOTFOUND);
  EXPECT_EQ(OpenStreamCopy(nullptr, u"Part1", copy.Put()), E_POINTER);

  // An attached storage never outlives the next attachment.
  ASSERT_EQ(plugIn->AttachStorage(storage.Get()), S_OK);
  ASSERT_EQ(plugIn->AttachStorage(nullptr), S_OK);
  EXPECT_EQ(plugIn->GetStorage(), nullptr);
}

}  // namespace
