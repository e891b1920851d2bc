// What the record and evaluator tests share: a fresh simulated session, the
// recording host's geometry builder, and a transfer context set up on a
// part, with the current surface, edge or curve chosen as the record
// creators choose it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "creo/Toolkit.h"
#include "host/HostGeometryBuilder.h"
#include "platform/ComPtr.h"
#include "sim/creo/FailureInjector.h"
#include "sim/creo/Model.h"
#include "sim/host/Recorder.h"
#include "transfer/PartDataCollector.h"

class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // The transfer context on the model, as a part read by itself.
  void Use(sim::Model& model, int geometryMode = 0);
  ProMdl Mdl() const { return collector->model; }
  // Makes the surface the current one, as the face record creator does.
  void Select(ProSurface surface);

  // The live items of the model, in id order.
  std::vector<ProSurface> Surfaces() const;
  std::vector<ProEdge> Edges() const;
  std::vector<ProCurve> Curves() const;
  ProSurface SurfaceOfType(int type) const;

  // The record of an entity the builder made.
  const simhost::EntityRecord& RecordOf(HostEntity* entity) const;

  // The surface's face record through the record choice; null when none was made.
  ComPtr<HostEntity> FaceOf(ProSurface surface);
  ComPtr<HostEntity> EdgeOf(ProEdge edge);
  ComPtr<HostEntity> CurveOf(ProCurve curve);

  sim::FailureInjector& CreoFaults();

  simhost::Recorder host;
  ComPtr<HostGeometryBuilder> builder;
  std::unique_ptr<PartDataCollector> collector;
};

// An integer a TOOLKIT getter gives for the item (0 when it fails).
template <class Item>
int Read(ProError (*get)(Item, int*), Item item) {
  int value = 0;
  get(item, &value);
  return value;
}
inline int IdOf(ProSurface surface) { return Read(ProSurfaceIdGet, surface); }
inline int IdOf(ProEdge edge) { return Read(ProEdgeIdGet, edge); }
inline int IdOf(ProCurve curve) { return Read(ProCurveIdGet, curve); }
inline int TypeOf(ProSurface surface) { return Read(ProSurfaceTypeGet, surface); }
inline int TypeOf(ProEdge edge) { return Read(ProEdgeTypeGet, edge); }
inline int TypeOf(ProCurve curve) { return Read(ProCurveTypeGet, curve); }
