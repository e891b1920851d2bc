// The face records of the analytic surfaces, the general face and the
// faceted face, and the order in which a face tries them.
#include <cmath>
#include <vector>

#include "creo/Toolkit.h"
#include "transfer/ConeSection.h"
#include "transfer/HostEntityKind.h"
#include "transfer/PartDataCollector.h"
#include "transfer/SendRecord.h"
#include "transfer/ToolkitOwned.h"

namespace {

// Below this size a torus's first radius makes it a sphere.
constexpr double kSphereRadiusLimit = 1e-6;

// The face's parameter box and orientation flag, which every surface record
// but the NURBS and faceted ones starts with.
struct FaceHeader {
  // The face's parameter box, in the order the record sends it: minimum u and v, then maximum u
  // and v.
  double uMin = 0, vMin = 0, uMax = 0, vMax = 0;
  // 1 when the surface is oriented outward, otherwise 0.
  int orientation = 0;
};

// Besides the box, this read refills collector.surfaceShape, which every type-specific reader uses
// next. It must therefore come before them.
bool ReadHeader(PartDataCollector& collector, FaceHeader& header) {
  return SUCCEEDED(collector.GetSurfaceGeometry(&header.uMin, &header.vMin, &header.uMax, &header.vMax,
                                                &header.orientation));
}

// The reals of a record: the box, then what the record appends.
class FaceReals {
 public:
  // Every record's reals start with the box, in the order uMin, vMin, uMax, vMax.
  explicit FaceReals(const FaceHeader& header) : reals_{header.uMin, header.vMin, header.uMax, header.vMax} {}
  // Appends a vector's three components and returns the object so that appends can be chained.
  FaceReals& Add(const ProVector v) {
    reals_.insert(reals_.end(), v, v + 3);
    return *this;
  }
  FaceReals& Add(double value) {
    reals_.push_back(value);
    return *this;
  }
  const std::vector<double>& Reals() const { return reals_; }

 private:
  std::vector<double> reals_;
};

// A torus's data, read afresh by each torus record: the radii always belong
// to the surface whose box was read with them.
struct TorusData {
  FaceHeader header;
  ProVector e1{}, e3{}, origin{};
  double radius1 = 0, radius2 = 0;
};

bool ReadTorus(PartDataCollector& collector, TorusData& torus) {
  // The && order matters. A non-torus surface is refused before anything is read, and the header
  // is read first because that refills surfaceShape for TkTorusDataGet.
  return collector.currentSurfaceType == PRO_SRF_TORUS && ReadHeader(collector, torus.header) &&
         TkTorusDataGet(&collector.surfaceShape, torus.e1, nullptr, torus.e3, torus.origin, &torus.radius1,
                        &torus.radius2) == PRO_TK_NO_ERROR;
}

// Returns 0 when no evaluator can be made or the record can't be sent, so MakeFaceRecord goes on
// to the next record. The orientation flag is the record's only int.
int SendFace(PartDataCollector& collector, HostGeometryBuilder* target, ProSurface surface, LONG kind,
             const FaceHeader& header, const FaceReals& reals, HostEntity** face) {
  ComPtr<CEvaluator> evaluator = NewFaceEvaluator(surface, collector);
  if (!evaluator) return 0;
  const LONG orientation = header.orientation;
  return SendRecord(target, kind, {&orientation, 1}, reals.Reals(), evaluator.Get(), face);
}

}  // namespace

HRESULT PartDataCollector::GetSurfaceGeometry(double* uMin, double* vMin, double* uMax, double* vMax,
                                              int* orientation) {
  GeomitemdataOwned data;
  // Fails when the current surface has no surface data. Otherwise it rebuilds a surface-data
  // record from that data, so that TkSurfaceDataGet can return the box and fill surfaceShape.
  if (ProSurfaceDataGet(currentSurface, data.Put()) != PRO_TK_NO_ERROR || !data || !data->surface) return E_FAIL;
  SurfacedataRecordOwned record;
  if (ProSurfacedataAlloc(record.Put()) != PRO_TK_NO_ERROR || !record) return E_FAIL;
  const ProSurfacedata& given = *data->surface;
  ProUvParam boxMin{}, boxMax{};
  int readOrientation = 0;
  // currentSurfaceType and currentSurfaceId must already describe currentSurface, as
  // CreateFaceRecord ensures. A failure in either step fails the whole read.
  if (TkSurfaceDataInit(currentSurfaceType, given.uvMin, given.uvMax, given.orientation, &given.shape,
                        currentSurfaceId, record.Get()) != PRO_TK_NO_ERROR ||
      TkSurfaceDataGet(record.Get(), boxMin, boxMax, &readOrientation, &surfaceShape) != PRO_TK_NO_ERROR)
    return E_FAIL;
  // Null out-pointers are skipped, so a caller can ask for only part of the header.
  if (orientation) *orientation = readOrientation == PRO_SURF_ORIENT_OUT ? 1 : 0;
  if (uMin) *uMin = boxMin[0];
  if (vMin) *vMin = boxMin[1];
  if (uMax) *uMax = boxMax[0];
  if (vMax) *vMax = boxMax[1];
  return S_OK;
}

int PartDataCollector::TransferPlaneFace(HostGeometryBuilder* target, ProSurface surface, HostEntity** face) {
  if (currentSurfaceType != PRO_SRF_PLANE) return 0;
  FaceHeader header;
  ProVector e1{}, e3{}, origin{};
  if (!ReadHeader(*this, header) || TkPlaneDataGet(&surfaceShape, e1, nullptr, e3, origin) != PRO_TK_NO_ERROR)
    return 0;
  // The reals are the box, then origin, e3 and e1: 4 + 9 = 13 values.
  return SendFace(*this, target, surface, entity_kind::kPlane, header, FaceReals(header).Add(origin).Add(e3).Add(e1),
                  face);
}

int PartDataCollector::TransferCylinderFace(HostGeometryBuilder* target, ProSurface surface, HostEntity** face) {
  if (currentSurfaceType != PRO_SRF_CYLINDER) return 0;
  FaceHeader header;
  ProVector e1{}, e3{}, origin{};
  double radius = 0;
  if (!ReadHeader(*this, header) ||
      TkCylinderDataGet(&surfaceShape, e1, nullptr, e3, origin, &radius) != PRO_TK_NO_ERROR)
    return 0;
  // The reals are the plane's 13 values followed by the radius, 14 in all.
  return SendFace(*this, target, surface, entity_kind::kCylinder, header,
                  FaceReals(header).Add(origin).Add(e3).Add(e1).Add(radius), face);
}

int PartDataCollector::TransferConeFace(HostGeometryBuilder* target, ProSurface surface, HostEntity** face) {
  if (currentSurfaceType != PRO_SRF_CONE) return 0;
  FaceHeader header;
  ProVector e1{}, e3{}, apex{};
  double alpha = 0;
  if (!ReadHeader(*this, header) || TkConeDataGet(&surfaceShape, e1, nullptr, e3, apex, &alpha) != PRO_TK_NO_ERROR)
    return 0;
  // The cone is sent as a circle at distance t along e3 from the apex, with radius |t·tan(alpha)|.
  // For example, t = 2 and alpha = 45° give a radius of 2. The cosine and sine of alpha follow, 16
  // reals in all.
  const ConeSection section = ConeSectionOf(header.vMin, header.vMax, alpha);
  // The axis point of the circle sent, and the circle's radius.
  ProVector centre{};
  for (int k = 0; k < 3; ++k) centre[k] = apex[k] + section.t * e3[k];
  const double radius = std::abs(section.t * std::tan(section.alpha));
  return SendFace(*this, target, surface, entity_kind::kCone, header,
                  FaceReals(header)
                      .Add(centre)
                      .Add(e3)
                      .Add(e1)
                      .Add(radius)
                      .Add(std::cos(section.alpha))
                      .Add(std::sin(section.alpha)),
                  face);
}

int PartDataCollector::TransferTorusFace(HostGeometryBuilder* target, ProSurface surface, HostEntity** face) {
  TorusData torus;
  // A first radius at or below 1e-6 makes the torus a sphere of the second radius about its
  // origin. Larger first radii are left to TransferTorusFace2.
  if (!ReadTorus(*this, torus) || std::abs(torus.radius1) > kSphereRadiusLimit) return 0;
  return SendFace(*this, target, surface, entity_kind::kSphere, torus.header,
                  FaceReals(torus.header).Add(torus.origin).Add(torus.e3).Add(torus.e1).Add(torus.radius2), face);
}

int PartDataCollector::TransferTorusFace2(HostGeometryBuilder* target, ProSurface surface, HostEntity** face) {
  TorusData torus;
  // Takes tori whose first radius is not below 1e-6 and sends both radii, then 1.0, after the
  // frame.
  if (!ReadTorus(*this, torus) || std::abs(torus.radius1) < kSphereRadiusLimit) return 0;
  return SendFace(*this, target, surface, entity_kind::kTorus, torus.header,
                  FaceReals(torus.header)
                      .Add(torus.origin)
                      .Add(torus.e3)
                      .Add(torus.e1)
                      .Add(torus.radius1)
                      .Add(torus.radius2)
                      .Add(1.0),
                  face);
}

// Accepts any surface whose header can be read, so it catches whatever the earlier records
// refused. It sends only the box.
int PartDataCollector::TransferGeneralFace(HostGeometryBuilder* target, ProSurface surface, HostEntity** face) {
  FaceHeader header;
  if (!ReadHeader(*this, header)) return 0;
  return SendFace(*this, target, surface, entity_kind::kGeneralFace, header, FaceReals(header), face);
}

int PartDataCollector::TransferFacetedSurfaceFace(HostGeometryBuilder* target, ProSurface surface,
                                                  HostEntity** face) {
  ComPtr<CEvaluator> evaluator = platform::MakeComObject<CEvaluator>();
  if (!evaluator) return 0;
  // Without a surface the evaluator stays uninitialised and refuses every query.
  if (surface) {
    evaluator->Init(evaluator_kind::kSurface, surface, this);
    evaluator->SetSurfaceMode(geometryMode);
    evaluator->SetTessellationAllowed(evaluatorTessellation);
  }
  // One int, and the unit box 0..1 in u and v in place of the surface's own box.
  static constexpr LONG kInts[] = {1};
  static constexpr double kUnitBox[] = {0, 0, 1, 1};
  return SendRecord(target, entity_kind::kFacetedFace, kInts, kUnitBox, evaluator.Get(), face);
}

HRESULT PartDataCollector::MakeFaceRecord(HostGeometryBuilder* target, ProSurface surface, HostEntity** face) {
  if (!face) return E_POINTER;
  *face = nullptr;
  using Record = int (PartDataCollector::*)(HostGeometryBuilder*, ProSurface, HostEntity**);
  // The order matters: each type-specific record refuses other surface types, and the two torus
  // records split on the first radius. TransferGeneralFace comes last and accepts anything
  // readable, with TransferSplineFace tried just before it.
  static constexpr Record kExact[] = {
      &PartDataCollector::TransferPlaneFace,  &PartDataCollector::TransferCylinderFace,
      &PartDataCollector::TransferConeFace,   &PartDataCollector::TransferTorusFace,
      &PartDataCollector::TransferTorusFace2, &PartDataCollector::TransferSplineFace,
      &PartDataCollector::TransferGeneralFace,
  };
  // In the facet modes only cylinders keep exact geometry; every other surface becomes a faceted
  // face.
  static constexpr Record kFaceted[] = {&PartDataCollector::TransferCylinderFace,
                                        &PartDataCollector::TransferFacetedSurfaceFace};
  // Here any nonzero geometryMode counts as faceted, while MakeEdgeRecord treats only mode 1 that
  // way.
  const std::span<const Record> records = geometryMode == 0 ? std::span<const Record>(kExact) : kFaceted;
  for (Record record : records)
    if ((this->*record)(target, surface, face)) return S_OK;
  return E_FAIL;
}
