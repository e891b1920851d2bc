/*
 * Builds host parts the way the transfer makes them and reads back what the host recorded. SetUp
 * initialises the plug-in with Settings() before any test body runs. NewGeometryPart creates a
 * fresh assembly-kind parent and attaches the bodies made by a geometry builder under it. Record
 * and Elements turn the host's stored records into plain values that tests compare.
 */
#include "ModelDataFixture.h"

#include <cmath>
#include <limits>

#include "host/ClassIds.h"
#include "host/HostEntity.h"
#include "host/HostGeometryBuilder.h"
#include "host/HostModel.h"
#include "platform/ClassRegistry.h"
#include "sim/host/HostValues.h"

void ModelDataTest::SetUp() {
  PlugInTest::SetUp();
  // An ASSERT in SetUp ends the test before its body if initialisation fails.
  ASSERT_EQ(Initialize(Settings()), S_OK);
}

ComPtr<HostAssemblyPart> ModelDataTest::NewAssemblyPart() {
  ComPtr<HostAssemblyPart> part;
  EXPECT_EQ(plugIn->GetHostModel()->CreatePart(part.Put()), S_OK);
  return part;
}

ComPtr<HostPart> ModelDataTest::NewGeometryPart(int bodies, std::vector<LONG>* bodyIds) {
  // Every geometry part gets its own new parent, so parts never share a parent record.
  ComPtr<HostAssemblyPart> parent = NewAssemblyPart();
  ComPtr<HostGeometryBuilder> builder;
  EXPECT_EQ(OrvAtlCoCreateInstance(CLSID_HostGeometryBuilder, nullptr, CLSCTX_INPROC_SERVER, builder), S_OK);
  // Ids are pushed in creation order, which LinksTo expectations follow. With zero bodies the part
  // has no entities to link.
  for (int i = 0; i < bodies; ++i) {
    ComPtr<HostEntity> body;
    // Each body is made with the same fixed arguments, differing only in creation order.
    EXPECT_EQ(builder->CreateEntity(8, 0, nullptr, 0, nullptr, nullptr, body.Put()), S_OK);
    LONG id = 0;
    // GetId's result is not checked, so a failing call leaves id at 0.
    body->GetId(&id);
    if (bodyIds) bodyIds->push_back(id);
  }
  ComPtr<HostPart> part;
  EXPECT_EQ(plugIn->GetHostModel()->AttachGeometry(parent.Get(), builder.Get(), part.Put()), S_OK);
  return part;
}

// Looks the part up by its record id in the host's records.
const simhost::PartRecord& ModelDataTest::Record(IUnknown* part) const {
  return host.Part(simhost::RecordIdOf(part));
}

std::vector<double> ModelDataTest::Elements(const simhost::MatrixRecord<4>& matrix) {
  std::vector<double> elements;
  for (const auto& element : matrix.elements)
    elements.push_back(element.value_or(std::numeric_limits<double>::quiet_NaN()));
  return elements;
}
