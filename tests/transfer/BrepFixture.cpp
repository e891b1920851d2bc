/*
 * Builds the fixture the B-rep walk tests run on. SetUp resets the simulated session and name
 * queues, creates the plug-in object, hands it a host connection, creates a geometry builder
 * through COM, and makes a fresh part data collector. TearDown releases these and resets the
 * session again. Initialize gives the plug-in a storage that holds an Initialize2 stream and then
 * clears the recorded events. Use sets the collector up on a model, Transfer runs its body walk
 * against the builder, and the query helpers read back what the recorder holds.
 */
#include "BrepFixture.h"

#include "host/ClassIds.h"
#include "model/ComponentQueue.h"
#include "platform/ClassRegistry.h"
#include "platform/TextConversion.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/Session.h"
#include "sim/creo/FeatureHole.h"
#include "sim/creo/FeatureQuilt.h"
#include "sim/creo/FeatureSolid.h"
#include "sim/host/HostStorage.h"
#include "sim/host/HostStreams.h"

void BrepTest::SetUp() {
  // Resetting first stops models or state left in the shared session by an earlier test from
  // leaking into this one.
  sim::Session::Reset();
  ClearNameQueues();
  // A failing ASSERT returns from SetUp, and gtest then skips the test body, so later members stay
  // null.
  ASSERT_EQ(CQXPlugInObject::Create(&plugIn), S_OK);
  ASSERT_EQ(Orv::Corelink::CoCreateInstance(CLSID_HostConnection, nullptr, CLSCTX_ALL, IidOf<HostConnection>(),
                                            connection.PutVoid()),
            S_OK);
  plugIn->SetHostConnection(connection);
  ComPtr<IUnknown> object;
  // The builder is created as IUnknown and then queried for its HostGeometryBuilder interface; a
  // failing query also ends the setup.
  ASSERT_EQ(OrvAtlCoCreateInstance(CLSID_HostGeometryBuilder, nullptr, CLSCTX_INPROC_SERVER, object), S_OK);
  ASSERT_EQ(object.As(builder), S_OK);
  collector = std::make_unique<PartDataCollector>();
}

void BrepTest::TearDown() {
  // Release the collector first: Use handed it the raw plug-in pointer and the plug-in's host
  // model.
  collector.reset();
  builder = nullptr;
  plugIn = nullptr;
  connection = nullptr;
  // The session is reset last, after every object that could still refer to it is gone.
  sim::Session::Reset();
}

void BrepTest::Initialize(const simhost::SettingsValues& values) {
  // Stored so that SplitBodies and a lazy Use can reuse the last settings.
  settings = values;
  simhost::Initialize2 stream;
  stream.outputFile = u"C:\\out.json";
  stream.settings = settings;
  // The stream is written little-endian under the storage entry name Initialize2, and Initialize
  // must accept it with S_OK.
  const ComPtr<IStorage> storage = simhost::MakeHostStorage({{u"Initialize2", simhost::WriteInitialize2(stream, simhost::ByteOrder::Little)}});
  ASSERT_EQ(plugIn->Initialize(nullptr, storage.Get()), S_OK);
  // Clearing the events drops what initialisation reported, so Events() lists only what the
  // transfer itself sent.
  host.Data().events.clear();
}

void BrepTest::SplitBodies() {
  // Copying keeps every other setting, so a test that set analysis2D keeps it when splitting is
  // switched on.
  simhost::SettingsValues split = settings;
  split.splitDisjointBodies = 1;
  Initialize(split);
}

void BrepTest::Use(sim::Model& model, std::u16string name) {
  // The plug-in is initialised lazily with the stored settings (default ones unless Initialize
  // ran), so tests that never call Initialize still get a host model.
  if (!plugIn->GetHostModel()) Initialize(settings);
  collector->SetupPart(static_cast<ProMdl>(&model), 2, name, plugIn.Get(), plugIn->GetHostModel(), 0, 0, {});
}

HRESULT BrepTest::Transfer(int bodyKinds, int mixedBodyChoice) {
  // The collector's HRESULT is passed through unchanged so that tests can check E_FAIL or E_ABORT.
  return collector->TransferPartBodies(builder.Get(), bodyKinds, mixedBodyChoice);
}

// Only the last recorded builder's bodies are listed, and at least one builder must have been
// recorded.
std::vector<int> BrepTest::Bodies() const { return simhost::BodiesOf(host.Data(), host.Data().builders.back().id); }

int BrepTest::Made(int kind) const {
  int count = 0;
  // Link records and other roles are skipped; only records with role Entity are counted.
  for (const simhost::EntityRecord& entity : host.Data().entities)
    if (entity.role == simhost::EntityRecord::Role::Entity && entity.kind == kind) ++count;
  return count;
}

int BrepTest::Faces() const {
  int count = 0;
  // Sums Made over this fixed list of kinds; a kind not in the list is not counted as a face.
  for (int kind : {4, 32, 64, 128, 256, 512, 1024, 1025}) count += Made(kind);
  return count;
}

std::vector<std::string> BrepTest::Events() const {
  using Type = simhost::EventRecord::Type;
  std::vector<std::string> lines;
  // Each event adds at most one line, in the order received; events of other types are dropped.
  for (const simhost::EventRecord& event : host.Events()) {
    if (event.type == Type::Progress) lines.push_back("progress " + std::to_string(event.phase));
    if (event.type == Type::Warning) lines.push_back("warning " + platform::ToUtf8(event.text));
    if (event.type == Type::Error) lines.push_back("error " + platform::ToUtf8(event.text));
  }
  return lines;
}

// These faults act on the simulated session's calls, whereas host.Faults() fails calls on the
// builder.
sim::FailureInjector& BrepTest::CreoFaults() { return sim::Session::Get().Failures(); }

namespace brep_parts {

using sim::ModelBuilder;

// The groove spans x 20..30 and runs from y -1 to 21, so it crosses the full width of 20. It cuts
// from z 6 up past the top at 10, leaving the top at z 10 in two pieces, x 0..20 and x 30..50.
sim::Model& GroovedBlock(std::u16string name) {
  return ModelBuilder::Part(std::move(name))
      .Feature(u"BLOCK", sim::kFeatureProtrusion,
               sim::FeatureBox({.corner = {0, 0, 0}, .length = 50.0, .width = 20.0, .height = 10.0}))
      .Feature(u"GROOVE", sim::kFeatureCut,
               sim::FeatureBox({.corner = {20, -1, 6}, .length = 10.0, .width = 22.0, .height = 5.0, .cut = true}))
      .Build();
}

// The slot spans x 20..30 and runs from z -1 to 11, so it cuts right through the block and leaves
// lumps at x 0..20 and x 30..50. Both holes enter at z 10 with depth 10, reaching the bottom, at x
// 36 and 44, so both lie in the right lump.
sim::Model& TwoLumpsWithHoles(std::u16string name) {
  return ModelBuilder::Part(std::move(name))
      .Feature(u"BLOCK", sim::kFeatureProtrusion,
               sim::FeatureBox({.corner = {0, 0, 0}, .length = 50.0, .width = 20.0, .height = 10.0}))
      .Feature(u"SLOT", sim::kFeatureCut,
               sim::FeatureBox({.corner = {20, -1, -1}, .length = 10.0, .width = 22.0, .height = 12.0, .cut = true}))
      .Feature(u"HOLE1", sim::kFeatureHole, sim::FeatureHole({.entry = {36, 6, 10}, .diameter = 3.0, .depth = 10.0}))
      .Feature(u"HOLE2", sim::kFeatureHole, sim::FeatureHole({.entry = {44, 14, 10}, .diameter = 3.0, .depth = 10.0}))
      .Build();
}

// The profile line from x 0 to x 100 at height z is swept 100 along +y, giving the square x
// 0..100, y 0..100.
sim::Model& FlatSheet(double z, std::u16string name) {
  return ModelBuilder::Part(std::move(name))
      .Feature(u"SHEET", sim::kFeatureSurface,
               sim::FeatureSheet({.profile = {{0, 0, z}, {100, 0, z}}, .direction = {0, 1, 0}, .depth = 100.0}))
      .Build();
}

// Only a parameter is added and no feature, so the model has a name but no geometry.
sim::Model& EmptyPart(std::u16string name) {
  return ModelBuilder::Part(std::move(name)).Parameter(u"NOTE", u"nothing yet").Build();
}

}  // namespace brep_parts
