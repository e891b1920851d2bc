/*
 * Helpers of the record fixture. SetUp resets the session and makes a host geometry builder and a
 * new collector; Use then sets a model up as the part "PART". FaceOf selects the surface before
 * making its face record, so the collector's current-surface fields match it. Surfaces, edges and
 * curves are found by probing ids 1 through 2000.
 */
#include "RecordFixture.h"

#include "host/ClassIds.h"
#include "platform/ClassRegistry.h"
#include "sim/creo/Session.h"

namespace {

// Ids of a model come from one counter; its items lie well below this.
constexpr int kIdsProbed = 2000;

template <class Handle, class Init>
std::vector<Handle> ItemsOf(ProMdl model, Init init) {
  std::vector<Handle> items;
  for (int id = 1; id <= kIdsProbed; ++id) {
    Handle item = nullptr;
    if (init(model, id, &item) == PRO_TK_NO_ERROR && item) items.push_back(item);
  }
  return items;
}

}  // namespace

void RecordTest::SetUp() {
  sim::Session::Reset();
  ASSERT_EQ(OrvAtlCoCreateInstance(CLSID_HostGeometryBuilder, nullptr, CLSCTX_INPROC_SERVER, builder), S_OK);
  collector = std::make_unique<PartDataCollector>();
}

void RecordTest::TearDown() {
  // Destroys the collector before resetting the session that its part came from.
  collector.reset();
  sim::Session::Reset();
}

void RecordTest::Use(sim::Model& model, int geometryMode) {
  collector->SetupPart(static_cast<ProMdl>(&model), 2, u"PART", nullptr, nullptr, geometryMode, 0, {});
}

void RecordTest::Select(ProSurface surface) {
  collector->currentSurface = surface;
  collector->currentSurfaceId = IdOf(surface);
  collector->currentSurfaceType = TypeOf(surface);
}

std::vector<ProSurface> RecordTest::Surfaces() const { return ItemsOf<ProSurface>(Mdl(), ProSurfaceInit); }
std::vector<ProEdge> RecordTest::Edges() const { return ItemsOf<ProEdge>(Mdl(), ProEdgeInit); }
std::vector<ProCurve> RecordTest::Curves() const { return ItemsOf<ProCurve>(Mdl(), ProCurveInit); }

ProSurface RecordTest::SurfaceOfType(int type) const {
  for (ProSurface surface : Surfaces())
    if (TypeOf(surface) == type) return surface;
  // With no match, the test gets a nonfatal failure and null, and carries on.
  ADD_FAILURE() << "no surface of type " << type;
  return nullptr;
}

const simhost::EntityRecord& RecordTest::RecordOf(HostEntity* entity) const {
  LONG id = 0;
  // Reads the entity's id and looks up its record in the recorder.
  EXPECT_EQ(entity->GetId(&id), S_OK);
  return host.Entity(id);
}

ComPtr<HostEntity> RecordTest::FaceOf(ProSurface surface) {
  Select(surface);
  ComPtr<HostEntity> face;
  if (FAILED(collector->MakeFaceRecord(builder.Get(), surface, face.Put()))) return nullptr;
  return face;
}

ComPtr<HostEntity> RecordTest::EdgeOf(ProEdge edge) {
  ComPtr<HostEntity> entity;
  if (FAILED(collector->MakeEdgeRecord(builder.Get(), IdOf(edge), entity.Put()))) return nullptr;
  return entity;
}

ComPtr<HostEntity> RecordTest::CurveOf(ProCurve curve) {
  ComPtr<HostEntity> entity;
  if (FAILED(collector->MakeCurveRecord(builder.Get(), curve, entity.Put()))) return nullptr;
  return entity;
}

sim::FailureInjector& RecordTest::CreoFaults() { return sim::Session::Get().Failures(); }
