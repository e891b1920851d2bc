// A refresh's input built from what an earlier transfer left in the host.
#include <gtest/gtest.h>

#include "host/ClassIds.h"
#include "host/HostAssemblyPart.h"
#include "host/HostEntity.h"
#include "host/HostGeometryBuilder.h"
#include "host/HostMatrix4.h"
#include "host/HostModel.h"
#include "host/HostParameter.h"
#include "host/HostPart.h"
#include "platform/VariantHolder.h"
#include "sim/host/HostInput.h"
#include "sim/host/Recorder.h"
#include "tests/host/HostTestSupport.h"

namespace {

using hosttest::Create;
using hosttest::PartWithBody;
using hosttest::PartWithoutGeometry;

// Each setter is checked with EXPECT, so a refused one is reported and the parameter is still
// returned for the caller to add.
ComPtr<HostParameter> MakeParameter(const char16_t* name, const VariantHolder& value, LONG kind, LONG editable) {
  auto parameter = Create<HostParameter>(CLSID_HostParameter);
  EXPECT_EQ(parameter->SetName(BstrHolder(name)), S_OK);
  EXPECT_EQ(parameter->SetValue(value), S_OK);
  EXPECT_EQ(parameter->SetValueKind(kind), S_OK);
  EXPECT_EQ(parameter->SetEditable(editable), S_OK);
  return parameter;
}

// An ASSERT inside a void helper returns only from the helper. The test goes on unless the caller
// wraps the call in ASSERT_NO_FATAL_FAILURE.
void AddParameter(HostPart* part, const char16_t* name, const VariantHolder& value, LONG kind, LONG editable = 1) {
  ASSERT_EQ(part->AddParameter(MakeParameter(name, value, kind, editable).Get()), S_OK);
}

// Works as for a part, but an assembly's parameters go in through AddAssemblyParameter.
void AddParameter(HostAssemblyPart* part, const char16_t* name, const VariantHolder& value, LONG kind,
                  LONG editable = 1) {
  ASSERT_EQ(part->AddAssemblyParameter(MakeParameter(name, value, kind, editable).Get()), S_OK);
}

// Only element (0, 3) is set. The input reads the matrix row by row, so x lands at index 3, while
// index 5, the diagonal element (1, 1), reads 1 in the first test.
void SetTranslation(HostPart* part, double x) {
  auto matrix = Create<HostMatrix4>(CLSID_HostMatrix4);
  ASSERT_EQ(matrix->SetElement(0, 3, x), S_OK);
  ASSERT_EQ(part->SetTransform(matrix.Get()), S_OK);
}

// Saving is what makes the host keep what each part received; a transfer reset without a save
// leaves nothing behind.
void Save(HostModel* model) { ASSERT_EQ(model->SaveToFile(BstrHolder(u"C:\\a.json"), 0, 1), S_OK); }

TEST(HostInput, KeepsWhatEachNamedPartReceived) {
  hosttest::DriveFolder drive;
  simhost::Recorder host;
  auto model = Create<HostModel>(CLSID_HostModel);
  ComPtr<HostAssemblyPart> root;
  ASSERT_EQ(model->CreatePart(root.Put()), S_OK);
  ComPtr<HostEntity> body;
  ComPtr<HostPart> part = PartWithBody(model.Get(), root.Get(), u"BLOCK", "BLOCK", &body);
  ASSERT_EQ(part->SetFingerprint(BstrHolder(u"fp")), S_OK);
  AddParameter(part.Get(), u"d1", VariantHolder(12.5), 2);
  AddParameter(part.Get(), u"N", VariantHolder(LONG{3}), 1);
  AddParameter(part.Get(), u"TEXT", VariantHolder(u"x"), 0);  // not a number: the host keeps no value
  ASSERT_NO_FATAL_FAILURE(SetTranslation(part.Get(), 10));
  Save(model.Get());
  ASSERT_EQ(model->Reset(), S_OK);

  // After the reset the live model is empty, so the input is built from the model kept with the
  // first save.
  const simhost::HostInput input = simhost::InputFrom(host.Data(), host.Data().saves.at(0).model);
  ASSERT_EQ(input.names.entries.size(), 1u);
  EXPECT_EQ(input.names.entries[0].first, u"BLOCK");
  ASSERT_EQ(input.parts.size(), 1u);
  const simhost::PartStream& stream = input.parts[0].second;
  // Names and part streams meet on the same number: the part's entry carries the number that BLOCK
  // maps to.
  EXPECT_EQ(input.parts[0].first, input.names.entries[0].second);
  // There are two values, not three, because TEXT held no number and is dropped.
  ASSERT_EQ(stream.values.size(), 2u);
  EXPECT_EQ(stream.values[0].name, u"d1");
  EXPECT_EQ(stream.values[0].value, 12.5);
  // N's LONG 3 comes back as the double 3.0.
  EXPECT_EQ(stream.values[1].value, 3.0);
  EXPECT_EQ(stream.fingerprint, u"fp");
  ASSERT_EQ(stream.references.size(), 1u);
  EXPECT_EQ(stream.references[0].key, "BLOCK");
  LONG bodyId = 0;
  ASSERT_EQ(body->GetId(&bodyId), S_OK);
  // The reference pairs the key the body was built with and the id the host gave that body.
  EXPECT_EQ(stream.references[0].number, bodyId);
  ASSERT_TRUE(stream.transform.has_value());
  EXPECT_EQ((*stream.transform)[3], 10.0);
  EXPECT_EQ((*stream.transform)[5], 1.0);

  // Written big-endian, the input makes three streams. The third is the part's stream, equal byte
  // for byte to writing that stream alone.
  const auto streams = simhost::InputStreams(input, simhost::ByteOrder::Big);
  ASSERT_EQ(streams.size(), 3u);
  EXPECT_EQ(streams[2].second, simhost::WritePartStream(stream, simhost::ByteOrder::Big));
}

// The host keeps what it received for every part it holds: a part that a
// later transfer passes as unchanged hands back the geometry's references
// and the values of the transfer that read it, with the fingerprint and
// transform it received last; a part read again replaces all of it.
TEST(HostInput, APartPassedAsUnchangedKeepsWhatTheHostHeld) {
  hosttest::DriveFolder drive;
  simhost::Recorder host;
  auto model = Create<HostModel>(CLSID_HostModel);
  {
    ComPtr<HostAssemblyPart> root;
    ASSERT_EQ(model->CreatePart(root.Put()), S_OK);
    ComPtr<HostPart> a = PartWithBody(model.Get(), root.Get(), u"A", "KEY_A1");
    ASSERT_EQ(a->SetFingerprint(BstrHolder(u"fpA1")), S_OK);
    AddParameter(a.Get(), u"d0", VariantHolder(5.0), 2);
    SetTranslation(a.Get(), 1);
    ComPtr<HostPart> b = PartWithBody(model.Get(), root.Get(), u"B", "KEY_B1");
    AddParameter(b.Get(), u"d0", VariantHolder(7.0), 2);
    Save(model.Get());
  }
  ASSERT_EQ(model->Reset(), S_OK);
  {
    // A transfer that fails and is not saved holds nothing.
    ComPtr<HostAssemblyPart> root;
    ASSERT_EQ(model->CreatePart(root.Put()), S_OK);
    // A gets a new key here, but this transfer is reset without a save, so KEY_A1 stays the key A
    // holds.
    PartWithBody(model.Get(), root.Get(), u"A", "LOST");
  }
  ASSERT_EQ(model->Reset(), S_OK);
  {
    ComPtr<HostAssemblyPart> root;
    ASSERT_EQ(model->CreatePart(root.Put()), S_OK);
    // A comes without geometry, so it keeps KEY_A1 and its value 5. Its fingerprint and transform
    // are replaced by fpA2 and a translation of 2.
    ComPtr<HostPart> a = PartWithoutGeometry(model.Get(), root.Get(), u"A");
    ASSERT_EQ(a->SetFingerprint(BstrHolder(u"fpA2")), S_OK);
    SetTranslation(a.Get(), 2);
    // B is read again with no values and no fingerprint, so its value 7 is gone and only KEY_B2
    // remains.
    ComPtr<HostPart> b = PartWithBody(model.Get(), root.Get(), u"B", "KEY_B2");
    Save(model.Get());
  }
  ASSERT_EQ(model->Reset(), S_OK);
  {
    ComPtr<HostAssemblyPart> root;
    ASSERT_EQ(model->CreatePart(root.Put()), S_OK);
    // This last transfer is never saved. The input below reads the live model, where A and B are
    // passed as unchanged and C is new.
    PartWithoutGeometry(model.Get(), root.Get(), u"A");
    PartWithoutGeometry(model.Get(), root.Get(), u"B");
    PartWithoutGeometry(model.Get(), root.Get(), u"C");  // never held
  }
  const simhost::HostInput input = simhost::InputFrom(host.Data(), host.Data().model);
  ASSERT_EQ(input.parts.size(), 3u);
  const auto key = [](const simhost::PartStream& s) { return s.references.empty() ? "" : s.references[0].key; };
  const simhost::PartStream& a = input.parts[0].second;
  EXPECT_EQ(key(a), "KEY_A1") << "held over two transfers that passed it as unchanged";
  ASSERT_EQ(a.values.size(), 1u);
  EXPECT_EQ(a.values[0].value, 5.0);
  // The fingerprint and translation come from the third transfer, the last one A received, while
  // its key and value come from the first.
  EXPECT_EQ(a.fingerprint, u"fpA2");
  ASSERT_TRUE(a.transform);
  EXPECT_EQ((*a.transform)[3], 2.0);
  const simhost::PartStream& b = input.parts[1].second;
  EXPECT_EQ(key(b), "KEY_B2");
  EXPECT_TRUE(b.values.empty()) << "read again without values: what it had before is gone";
  EXPECT_FALSE(b.fingerprint);
  const simhost::PartStream& c = input.parts[2].second;
  EXPECT_TRUE(c.references.empty());
  EXPECT_FALSE(c.fingerprint);
}

// Only what the user may edit goes back to be written: a value sent as not
// editable would name what the CAD program can't write.
TEST(HostInput, HandsBackOnlyEditableValues) {
  hosttest::DriveFolder drive;
  simhost::Recorder host;
  auto model = Create<HostModel>(CLSID_HostModel);
  ComPtr<HostAssemblyPart> root;
  ASSERT_EQ(model->CreatePart(root.Put()), S_OK);
  // TOP takes the default editable 1 and goes back. TOP_DRIVEN is marked 0 and is left out, as are
  // d1 and FEATURE_PARAM below.
  AddParameter(root.Get(), u"TOP", VariantHolder(1.0), 0);
  AddParameter(root.Get(), u"TOP_DRIVEN", VariantHolder(2.0), 0, 0);
  ComPtr<HostPart> part = PartWithBody(model.Get(), root.Get(), u"P", "K");
  AddParameter(part.Get(), u"d0", VariantHolder(3.0), 2);
  AddParameter(part.Get(), u"d1", VariantHolder(4.0), 2, 0);
  AddParameter(part.Get(), u"FEATURE_PARAM", VariantHolder(LONG{5}), 1, 0);
  // No save is needed here, because the input reads the live model's parameters.
  const simhost::HostInput input = simhost::InputFrom(host.Data(), host.Data().model);
  ASSERT_EQ(input.assembly.values.size(), 1u);
  EXPECT_EQ(input.assembly.values[0].name, u"TOP");
  ASSERT_EQ(input.parts.size(), 1u);
  ASSERT_EQ(input.parts[0].second.values.size(), 1u);
  EXPECT_EQ(input.parts[0].second.values[0].name, u"d0");
}

// An entity sent as a stored reference ("Ref:" and the number the host
// handed in) is the entity the host held under that number: the next input
// keeps its key for it.
TEST(HostInput, AStoredReferenceKeepsTheKeyItStandsFor) {
  hosttest::DriveFolder drive;
  simhost::Recorder host;
  auto model = Create<HostModel>(CLSID_HostModel);
  int number = 0;
  {
    ComPtr<HostAssemblyPart> root;
    ASSERT_EQ(model->CreatePart(root.Put()), S_OK);
    ComPtr<HostEntity> body;
    // The key the first body is built with. The host gives that body an id, read below, and the
    // next transfer sends the id back as a stored reference.
    PartWithBody(model.Get(), root.Get(), u"A", "Ref:OLD7@#$%=[3]7", &body);
    LONG id = 0;
    ASSERT_EQ(body->GetId(&id), S_OK);
    number = id;
    Save(model.Get());
  }
  ASSERT_EQ(model->Reset(), S_OK);
  {
    ComPtr<HostAssemblyPart> root;
    ASSERT_EQ(model->CreatePart(root.Put()), S_OK);
    // A stored reference is "Ref:" followed by the id in decimal, so id 42 would give "Ref:42".
    const std::string stored = "Ref:" + std::to_string(number);
    ComPtr<HostGeometryBuilder> builder = Create<HostGeometryBuilder>(CLSID_HostGeometryBuilder);
    ComPtr<HostEntity> body, unknown;
    ASSERT_EQ(builder->CreateEntity(16, 0, nullptr, 0, nullptr, nullptr, body.Put()), S_OK);
    // The key goes in as a byte count and the bytes, with no terminator.
    ASSERT_EQ(body->SetReference(static_cast<LONG>(stored.size()), reinterpret_cast<const BYTE*>(stored.data())), S_OK);
    ASSERT_EQ(builder->CreateEntity(16, 0, nullptr, 0, nullptr, nullptr, unknown.Put()), S_OK);
    // 9 is the length of "Ref:99999": a four-character prefix and five digits.
    ASSERT_EQ(unknown->SetReference(9, reinterpret_cast<const BYTE*>("Ref:99999")), S_OK);
    ComPtr<HostPart> part;
    ASSERT_EQ(model->AttachGeometry(root.Get(), builder.Get(), part.Put()), S_OK);
    // The name A is what ties this part to the part held from the first transfer.
    ASSERT_EQ(part->SetName(BstrHolder(u"A")), S_OK);
  }
  const simhost::HostInput input = simhost::InputFrom(host.Data(), host.Data().model);
  ASSERT_EQ(input.parts.size(), 1u);
  const auto& references = input.parts[0].second.references;
  ASSERT_EQ(references.size(), 2u);
  EXPECT_EQ(references[0].key, "Ref:OLD7@#$%=[3]7");
  EXPECT_NE(references[0].number, number) << "the new entity's id";
  EXPECT_EQ(references[1].key, "Ref:99999") << "a number the host never handed in stays as it came";
}

}  // namespace
