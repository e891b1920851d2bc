// Reference keys in both naming schemes, the bytes that carry them, the
// stored numbers of a refresh, and the fallbacks of bodies.
#include "BrepFixture.h"
#include "model/ComponentQueue.h"
#include "platform/TextConversion.h"
#include "sim/creo/SampleParts.h"
#include "sim/host/HostStorage.h"
#include "sim/host/HostStreams.h"

namespace {

// The expected key bytes: the text's bytes up to its first zero, plus one zero byte when
// terminated, so "PART9" gives six bytes.
std::vector<std::uint8_t> Bytes(const char* text, bool terminated) {
  std::vector<std::uint8_t> bytes(text, text + std::char_traits<char>::length(text));
  if (terminated) bytes.push_back(0);
  return bytes;
}

class ReferenceKeysTest : public BrepTest {
 public:
  // The first surface and edge of a block part, made current.
  void UseBlock(std::u16string name) {
    // Cleared so the search below starts over when UseBlock runs again in the same test.
    surface = nullptr;
    edge = nullptr;
    // The part is built as B, while the name given here is what every checked key begins with.
    Use(sim::BuildBlockPart(u"B"), std::move(name));
    // The record creators get the fixture's builder, whose recorded entities BytesOf reads back.
    collector->builder = builder.Get();
    // Tries ids 1 to 99 and keeps, for each kind, the first handle an init sets. Later inits for
    // that kind are skipped once one is set.
    for (int id = 1; id < 100; ++id) {
      if (!surface) ProSurfaceInit(collector->model, id, &surface);
      if (!edge) ProEdgeInit(collector->model, id, &edge);
    }
    ProSurfaceIdGet(surface, &surfaceId);
    ProEdgeIdGet(edge, &edgeId);
  }
  std::vector<std::uint8_t> BytesOf(HostEntity* entity) const {
    LONG id = 0;
    entity->GetId(&id);
    // The reference bytes recorded for the entity, or an empty vector when none were recorded.
    return Entity(id).reference.value_or(std::vector<std::uint8_t>{});
  }
  // A component of part PART at the path [3,12], stored with old stamps.
  void UseOldComponent() {
    ComponentQueue().Append(u"ASM[3,12]");
    collector->stampDate = 20071010;
    Use(sim::BuildBlockPart(u"B"), u"PART[3,12]");
    // The part is set up again under the component path PART[3,12], with the plug-in's host model.
    collector->SetupPart(collector->model, 1, u"PART[3,12]", plugIn.Get(), plugIn->GetHostModel(), 0, 0, {});
    collector->builder = builder.Get();
    // Only an edge is needed here; the loop keeps the first id under 100 whose init sets it.
    for (int id = 1; id < 100 && !edge; ++id) ProEdgeInit(collector->model, id, &edge);
    ProEdgeIdGet(edge, &edgeId);
  }

  ProSurface surface = nullptr;
  ProEdge edge = nullptr;
  int surfaceId = 0;
  int edgeId = 0;
};

// Ids appear in keys as plain decimal digits.
std::string Digits(int id) { return std::to_string(id); }

TEST_F(ReferenceKeysTest, NewSchemeKeysAreThePathAndTheId) {
  UseBlock(u"PART");
  ComPtr<HostEntity> face, line, body, sheet;
  ASSERT_EQ(collector->CreateFaceRecord(builder.Get(), surface, u"", face.Put()), S_OK);
  ASSERT_EQ(collector->CreateEdgeRecord(builder.Get(), edge, line.Put()), S_OK);
  ASSERT_EQ(collector->CreateSolidBody(builder.Get(), collector->model, u"4142", body.Put()), S_OK);
  ASSERT_EQ(collector->CreateSheetBody(9, builder.Get(), collector->model, sheet.Put()), S_OK);
  // Each key is the part name, then the id, then a zero byte. Surface 5, for example, would give
  // "PART5" plus 0.
  EXPECT_EQ(BytesOf(face.Get()), Bytes(("PART" + Digits(surfaceId)).c_str(), true));
  EXPECT_EQ(BytesOf(line.Get()), Bytes(("PART" + Digits(edgeId)).c_str(), true));
  // The solid body's key is the name followed by the given text. The sheet's key is the name
  // followed by its quilt number 9.
  EXPECT_EQ(BytesOf(body.Get()), Bytes("PART4142", true));
  EXPECT_EQ(BytesOf(sheet.Get()), Bytes("PART9", true));

  // A face's suffix counts only while a split surface is sent.
  collector->contourCount = 2;
  ComPtr<HostEntity> piece;
  // Without the split setting the suffix 127 is dropped, even with two contours.
  ASSERT_EQ(collector->CreateFaceRecord(builder.Get(), surface, u"127", piece.Put()), S_OK);
  EXPECT_EQ(BytesOf(piece.Get()), Bytes(("PART" + Digits(surfaceId)).c_str(), true)) << "no split setting";
  // After SplitBodies the context is set up again, and the same call then appends the suffix. With
  // surface 5 the key would be "PART5127".
  SplitBodies();
  UseBlock(u"PART");
  collector->contourCount = 2;
  ASSERT_EQ(collector->CreateFaceRecord(builder.Get(), surface, u"127", piece.Put()), S_OK);
  EXPECT_EQ(BytesOf(piece.Get()), Bytes(("PART" + Digits(surfaceId) + "127").c_str(), true));
}

TEST_F(ReferenceKeysTest, VertexKeyNumbersByTheEnd) {
  UseBlock(u"PART");
  struct Case {
    int end;
    std::int32_t value;
    const char* key;
  };
  // End 0 gives the negated number, -7. End 1 adds 20000000 before negating, giving -20000007. End
  // 2 takes the given value 99 instead. End 5 gives the plain number, 7.
  for (const Case& c : {Case{0, 0, "PART-7"}, Case{1, 0, "PART-20000007"}, Case{2, 99, "PART99"}, Case{5, 0, "PART7"}}) {
    ComPtr<HostEntity> vertex;
    ASSERT_EQ(collector->CreateVertexRecord(7, builder.Get(), {1, 2, 3}, c.end, c.value, vertex.Put()), S_OK);
    EXPECT_EQ(BytesOf(vertex.Get()), Bytes(c.key, true)) << c.key;
  }
  LONG last = 0;
  ComPtr<HostEntity> vertex;
  // A vertex record has kind 1 and the point as three reals. Its stored reference number is the
  // key's number, -7 for end 0.
  ASSERT_EQ(collector->CreateVertexRecord(7, builder.Get(), {1, 2, 3}, 0, 0, vertex.Put()), S_OK);
  vertex->GetId(&last);
  EXPECT_EQ(Entity(last).kind, 1);
  EXPECT_EQ(Entity(last).reals, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(collector->referenceNumbers.at(last), -7);
}

TEST_F(ReferenceKeysTest, BodiesWithoutAKeyCarryTheirKindsName) {
  Initialize();
  // With no model and an empty name, the bodies fall back to fixed keys.
  collector->SetupPart(nullptr, 2, u"", plugIn.Get(), plugIn->GetHostModel(), 0, 0, {});
  ComPtr<HostEntity> body, sheet;
  ASSERT_EQ(collector->CreateSolidBody(builder.Get(), nullptr, u"", body.Put()), S_OK);
  // A solid body's fallback is the text Volume without a zero byte, unlike every other key checked
  // here.
  EXPECT_EQ(BytesOf(body.Get()), Bytes("Volume", false));
  EXPECT_EQ(collector->CreateSheetBody(0, builder.Get(), nullptr, sheet.Put()), S_OK);
  EXPECT_EQ(BytesOf(sheet.Get()), Bytes("0", true)) << "a sheet's key always has its quilt id";
}

TEST_F(ReferenceKeysTest, KeyBytesAreTheNarrowTextWithItsZero) {
  UseBlock(u"TEIL\u00dc\u4e2d");
  ComPtr<HostEntity> face;
  ASSERT_EQ(collector->CreateFaceRecord(builder.Get(), surface, u"", face.Put()), S_OK);
  // The name's UTF-8 bytes (two for the accented letter, three for the last character), then the
  // id digits.
  const std::string narrow = platform::ToUtf8(u"TEIL\u00dc\u4e2d") + Digits(surfaceId);
  EXPECT_EQ(BytesOf(face.Get()), Bytes(narrow.c_str(), true)) << "every byte of the text, then the zero";
}

TEST_F(ReferenceKeysTest, TheNewSchemeSendsAKnownKeyAsTheKey) {
  UseBlock(u"PART");
  // The map holds this very key, yet the new scheme still sends the key's text, not 120.
  collector->referenceMap[u"PART" + platform::ToUtf16(Digits(edgeId))] = 120;
  ComPtr<HostEntity> line;
  ASSERT_EQ(collector->CreateEdgeRecord(builder.Get(), edge, line.Put()), S_OK);
  EXPECT_EQ(BytesOf(line.Get()), Bytes(("PART" + Digits(edgeId)).c_str(), true));
  std::vector<BYTE> bytes;
  // An empty key makes no blob.
  EXPECT_EQ(collector->MakeReferenceBlob(u"", bytes), E_FAIL);
}

TEST_F(ReferenceKeysTest, OldSchemeKeysJoinTheNameAndThePath) {
  UseOldComponent();
  // UseOldComponent must have switched the collector to the old scheme, or the key below would not
  // match.
  ASSERT_TRUE(collector->oldNameProperty);
  ComPtr<HostEntity> line;
  ASSERT_EQ(collector->CreateEdgeRecord(builder.Get(), edge, line.Put()), S_OK);
  // The key is Ref:, the name and id, the fixed separator, the path [3,12], then the id again.
  // Edge 4 would give Ref:PART4, the separator, [3,12] and 4.
  const std::string key = "Ref:PART" + Digits(edgeId) + "@#$%=[3,12]" + Digits(edgeId);
  EXPECT_EQ(BytesOf(line.Get()), Bytes(key.c_str(), true));

  // A key the stored references hold goes out as its stored number.
  std::vector<BYTE> bytes;
  collector->referenceMap[u"Ref:KNOWN"] = 120;
  // A key found in the map is sent as Ref: and its stored number, with no zero byte.
  ASSERT_EQ(collector->MakeReferenceBlob(u"Ref:KNOWN", bytes), S_OK);
  EXPECT_EQ(bytes, Bytes("Ref:120", false));
}

TEST_F(ReferenceKeysTest, AStoredPartNameFindsTheStoredNumberOfTheOldPrefix) {
  // The host kept part OLDP at the same path.
  simhost::StreamNames names;
  // The host's stream names map the old part name at the same path to a stream, which the lookup
  // for PART[3,12] then finds.
  names.entries = {{u"OLDP[3,12]", u"S1"}};
  const ComPtr<IStorage> input =
      simhost::MakeHostStorage({{u"StreamNames", simhost::WriteStreamNames(names, simhost::ByteOrder::Little)}});
  Initialize();
  ASSERT_EQ(plugIn->AttachStorage(input.Get()), S_OK);
  ASSERT_EQ(plugIn->ReadStreamNames(), S_OK);
  BstrHolder stream;
  ASSERT_EQ(plugIn->LookUpPartStream(u"PART[3,12]", stream.Put(), 1), S_OK);
  UseOldComponent();
  const std::u16string storedPrefix = u"OLDP" + platform::ToUtf16(Digits(edgeId));
  // The stored number is held under the old name's prefix, without Ref: or the path.
  collector->referenceMap[storedPrefix] = 120;

  ComPtr<HostEntity> line;
  ASSERT_EQ(collector->CreateEdgeRecord(builder.Get(), edge, line.Put()), S_OK);
  const std::string key = "Ref:PART" + Digits(edgeId) + "@#$%=[3,12]" + Digits(edgeId);
  EXPECT_EQ(BytesOf(line.Get()), Bytes(key.c_str(), true));
  // Making the record moves the stored number from the old prefix to the full new key: the old
  // entry is gone and the new key maps to 120.
  EXPECT_EQ(collector->referenceMap.count(storedPrefix), 0u);
  EXPECT_EQ(collector->referenceMap.at(platform::ToUtf16(key)), 120);
}

}  // namespace
