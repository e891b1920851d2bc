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

void AddParameter(HostPart* part, const char16_t* name, const VariantHolder& value, LONG kind) {
  auto parameter = Create<HostParameter>(CLSID_HostParameter);
  ASSERT_EQ(parameter->SetName(BstrHolder(name)), S_OK);
  ASSERT_EQ(parameter->SetValue(value), S_OK);
  ASSERT_EQ(parameter->SetValueKind(kind), S_OK);
  ASSERT_EQ(part->AddParameter(parameter.Get()), S_OK);
}

TEST(HostInput, KeepsWhatEachNamedPartReceived) {
  hosttest::DriveFolder drive;
  simhost::Recorder host;
  auto model = Create<HostModel>(CLSID_HostModel);
  ComPtr<HostAssemblyPart> root;
  ASSERT_EQ(model->CreatePart(root.Put()), S_OK);
  ComPtr<HostGeometryBuilder> builder = Create<HostGeometryBuilder>(CLSID_HostGeometryBuilder);
  ASSERT_TRUE(builder);
  ComPtr<HostEntity> body;
  ASSERT_EQ(builder->CreateEntity(8, 0, nullptr, 0, nullptr, nullptr, body.Put()), S_OK);
  ASSERT_EQ(body->SetReference(6, reinterpret_cast<const BYTE*>("BLOCK")), S_OK);
  ComPtr<HostPart> part;
  ASSERT_EQ(model->AttachGeometry(root.Get(), builder.Get(), part.Put()), S_OK);
  ASSERT_EQ(part->SetName(BstrHolder(u"BLOCK")), S_OK);
  ASSERT_EQ(part->SetFingerprint(BstrHolder(u"fp")), S_OK);
  AddParameter(part.Get(), u"d1", VariantHolder(12.5), 2);
  AddParameter(part.Get(), u"N", VariantHolder(LONG{3}), 1);
  AddParameter(part.Get(), u"TEXT", VariantHolder(u"x"), 0);  // not a number: the host keeps no value
  auto matrix = Create<HostMatrix4>(CLSID_HostMatrix4);
  ASSERT_EQ(matrix->SetElement(0, 3, 10), S_OK);
  ASSERT_EQ(part->SetTransform(matrix.Get()), S_OK);
  ASSERT_EQ(model->SaveToFile(BstrHolder(u"C:\\a.json"), 0, 1), S_OK);
  ASSERT_EQ(model->Reset(), S_OK);

  const simhost::HostInput input = simhost::InputFrom(host.Data(), host.Data().saves.at(0).model);
  ASSERT_EQ(input.names.entries.size(), 1u);
  EXPECT_EQ(input.names.entries[0].first, u"BLOCK");
  ASSERT_EQ(input.parts.size(), 1u);
  const simhost::PartStream& stream = input.parts[0].second;
  EXPECT_EQ(input.parts[0].first, input.names.entries[0].second);
  ASSERT_EQ(stream.values.size(), 2u);
  EXPECT_EQ(stream.values[0].name, u"d1");
  EXPECT_EQ(stream.values[0].value, 12.5);
  EXPECT_EQ(stream.values[1].value, 3.0);
  EXPECT_EQ(stream.fingerprint, u"fp");
  ASSERT_EQ(stream.references.size(), 1u);
  EXPECT_EQ(stream.references[0].key, "BLOCK");
  LONG bodyId = 0;
  ASSERT_EQ(body->GetId(&bodyId), S_OK);
  EXPECT_EQ(stream.references[0].number, bodyId);
  ASSERT_TRUE(stream.transform.has_value());
  EXPECT_EQ((*stream.transform)[3], 10.0);
  EXPECT_EQ((*stream.transform)[5], 1.0);

  const auto streams = simhost::InputStreams(input, simhost::ByteOrder::Big);
  ASSERT_EQ(streams.size(), 3u);
  EXPECT_EQ(streams[2].second, simhost::WritePartStream(stream, simhost::ByteOrder::Big));
}

}  // namespace
