// The edge records: line, arc, NURBS, other edge and the polyline of the
// per-surface facet mode, and the order in which an edge tries them.
#include <span>
#include <vector>

#include "creo/Toolkit.h"
#include "transfer/CurveItemRecords.h"
#include "transfer/PartDataCollector.h"

namespace {

// The geometryMode value of the per-surface facet mode; in that mode MakeEdgeRecord tries only the
// line record and then the polyline.
constexpr int kFacetsPerSurface = 1;

}  // namespace

int PartDataCollector::TransferLineEdge(HostGeometryBuilder* target, ProEdge edge, HostEntity** entity) {
  // Returns 0 for any other edge type, so MakeEdgeRecord moves on to the next record; the type is
  // the one MakeEdgeRecord cached in currentEdgeType.
  if (currentEdgeType != PRO_CURVE_LINE) return 0;
  return SendLineRecord(*this, target, edge, entity);
}

int PartDataCollector::TransferArcEdge(HostGeometryBuilder* target, ProEdge edge, HostEntity** entity) {
  // Full circles and arcs share one record, and the cached type is passed on with the edge normal
  // rule.
  if (currentEdgeType != PRO_CURVE_CIRCLE && currentEdgeType != PRO_CURVE_ARC) return 0;
  return SendArcRecord(*this, target, edge, ArcNormalRule::kEdge, currentEdgeType, entity);
}

int PartDataCollector::TransferSplineEdge(HostGeometryBuilder* target, ProEdge edge, HostEntity** entity) {
  // No type check here, so in the exact list this record takes whatever the line and arc records
  // refused; only a 0 from it reaches TransferOtherEdge.
  return SendNurbsRecord(*this, target, edge, currentEdgeType, entity);
}

int PartDataCollector::TransferOtherEdge(HostGeometryBuilder* target, ProEdge edge, HostEntity** entity) {
  // The last exact fallback sends the edge as a plain curve item over 0 and 1, the same parameters
  // EdgeTransfer evaluates for an edge's start and end.
  return SendCurveItem(*this, target, edge, entity_kind::kOtherEdge, {0.0, 1.0}, entity);
}

int PartDataCollector::TransferEdgeTessellation(HostGeometryBuilder* target, ProEdge edge, HostEntity** entity) {
  ToolkitArray<ProVector> points;
  int count = 0;
  // A failed or empty tessellation returns 0, and as the last faceted record that makes
  // MakeEdgeRecord return E_FAIL.
  if (ProEdgeTessellationGet(edge, points.Put(), &count) != PRO_TK_NO_ERROR || !points || count < 1) return 0;
  std::vector<double> reals;
  reals.reserve(3 * static_cast<std::size_t>(count));
  // Flattens the points into x, y, z triples: 5 points give 15 reals.
  for (int i = 0; i < count; ++i) reals.insert(reals.end(), points.Get()[i], points.Get()[i] + 3);
  // A polyline's evaluator is not initialised: the host gets its points only.
  ComPtr<CEvaluator> evaluator = platform::MakeComObject<CEvaluator>();
  if (!evaluator) return 0;
  const LONG ints[] = {count, 0, 0};
  if (!SendRecord(target, entity_kind::kEdgePolyline, ints, reals, evaluator.Get(), entity)) return 0;
  // Kept as the current edge entity, which TransferEdge later links its vertices and loop to.
  edgeEntity = *entity;
  return 1;
}

HRESULT PartDataCollector::MakeEdgeRecord(HostGeometryBuilder* target, int edgeId, HostEntity** entity) {
  if (!entity) return E_POINTER;
  *entity = nullptr;
  // The edge and its type are reinitialised only for a different id, so repeated calls for one
  // edge reuse currentEdge; an unreadable type is stored as -1, which neither the line check nor
  // the arc check matches.
  if (edgeId != currentEdgeId || !currentEdge) {
    ProEdge edge = nullptr;
    if (ProEdgeInit(model, edgeId, &edge) != PRO_TK_NO_ERROR || !edge) return E_FAIL;
    currentEdge = edge;
    currentEdgeId = edgeId;
    if (ProEdgeTypeGet(edge, &currentEdgeType) != PRO_TK_NO_ERROR) currentEdgeType = -1;
  }
  using Record = int (PartDataCollector::*)(HostGeometryBuilder*, ProEdge, HostEntity**);
  static constexpr Record kExact[] = {&PartDataCollector::TransferLineEdge, &PartDataCollector::TransferArcEdge,
                                      &PartDataCollector::TransferSplineEdge, &PartDataCollector::TransferOtherEdge};
  static constexpr Record kFaceted[] = {&PartDataCollector::TransferLineEdge,
                                        &PartDataCollector::TransferEdgeTessellation};
  // Only geometryMode 1 picks the faceted list; every other mode uses the exact list.
  const std::span<const Record> records =
      geometryMode == kFacetsPerSurface ? std::span<const Record>(kFaceted) : kExact;
  // The first record that returns nonzero wins: an arc edge in the exact list fails the line check
  // and is sent by TransferArcEdge.
  for (Record record : records)
    if ((this->*record)(target, currentEdge, entity)) return S_OK;
  return E_FAIL;
}
