// The part as facets: in geometry mode 1 one faceted face per surface, with
// the surface's contours as its loops; in mode 2 one faceted face holding
// the whole part's facets. Both then send the part's datum curves.
#include <algorithm>

#include "plugin/CQXPlugInObject.h"
#include "transfer/BodyKindMask.h"
#include "transfer/BrepVisitActions.h"
#include "transfer/BuilderCodes.h"
#include "transfer/FacetQuality.h"
#include "transfer/HostEntityKind.h"
#include "transfer/PartDataCollector.h"
#include "transfer/SendRecord.h"

namespace {

using facet_quality::kPartAngleControl;
using facet_quality::kPartChordHeight;
using facet_quality::kSurfaceAngleControl;
using facet_quality::kSurfaceChordHeight;
// Running numbers of the facet modes, by class: vertex, curve, face, body.
constexpr std::int32_t kFirstNumbers[4] = {1, 0x40000001, static_cast<std::int32_t>(0x80000001u),
                                           static_cast<std::int32_t>(0xC0000001u)};
// The surface mode of a face carried by the whole part's facets: it has no
// surface of its own to evaluate.
constexpr int kWholePartMode = 2;

// Entity class of the facet modes' numbering.
constexpr int kFaceClass = 4;

// A faceted face's data: a unit parameter box; its geometry is its facets.
constexpr LONG kFacetedInts[] = {1};
constexpr double kUnitBox[] = {0, 0, 1, 1};

// The records of ProPartTessellate, freed with the scope.
class PartFacets {
 public:
  PartFacets() = default;
  ~PartFacets() {
    if (records_) ProPartTessellationFree(&records_);
  }
  PartFacets(const PartFacets&) = delete;
  PartFacets& operator=(const PartFacets&) = delete;

  // True when the facets can be read: the TOOLKIT's general error may also
  // come with usable facets.
  bool Tessellate(ProMdl model, double chordHeight, double angleControl) {
    const ProError status = ProPartTessellate(model, chordHeight, angleControl, true, &records_);
    return status == PRO_TK_NO_ERROR || (status == PRO_TK_GENERAL_ERROR && records_);
  }
  int Count() const {
    int count = 0;
    if (!records_ || ProArraySizeGet(records_, &count) != PRO_TK_NO_ERROR) return 0;
    return std::max(count, 0);
  }
  const ProTessellationRecord& operator[](int i) const { return records_[i]; }

 private:
  ProTessellationRecord* records_ = nullptr;
};

}  // namespace

int PartDataCollector::TransferFacetFace(HostGeometryBuilder* target, ProSurface surface, const TessMesh& mesh,
                                         HostEntity** face) {
  ComPtr<CEvaluator> evaluator = NewEvaluator(evaluator_kind::kSurface, surface, *this);
  if (!evaluator) return 0;
  evaluator->SetSurfaceMode(geometryMode);
  // The facets are this face's only geometry: the host can always read them.
  evaluator->SetTessellationAllowed(1);
  evaluator->SetCachedMesh(mesh);
  return SendRecord(target, entity_kind::kFacetedFace, kFacetedInts, kUnitBox, evaluator.Get(), face);
}

int PartDataCollector::TransferMeshFace(HostGeometryBuilder* target, ProSurface surface, const TessMesh* pieces,
                                        int count, HostEntity** face) {
  ComPtr<CEvaluator> evaluator = NewEvaluator(evaluator_kind::kSurface, surface, *this);
  if (!evaluator) return 0;
  evaluator->SetSurfaceMode(kWholePartMode);
  evaluator->SetTessellationAllowed(1);
  evaluator->SetMeshPieces(pieces, count);
  return SendRecord(target, entity_kind::kFacetedFace, kFacetedInts, kUnitBox, evaluator.Get(), face);
}

HRESULT PartDataCollector::StartFacetedBody(HostGeometryBuilder* target) {
  if (abortFlag) return E_ABORT;
  if (!model || !target) return E_FAIL;
  builder = target;
  noBody = 1;
  lostEntity = S_OK;
  std::copy(std::begin(kFirstNumbers), std::end(kFirstNumbers), curveCounters);
  curveNumbers.clear();
  ComPtr<HostEntity> body;
  const HRESULT hr = CreateSolidBody(target, model, u"", body.Put());
  if (FAILED(hr) || !body) return FAILED(hr) ? hr : E_FAIL;
  if (!Sent(target->AddChild(body.Get(), builder_code::kBodyContext, bodyItem.Put(), builder_code::kBuilderFlag)))
    return FailLost();
  return S_OK;
}

void PartDataCollector::LinkFacetedFace(HostEntity* face) {
  ComPtr<HostEntity> link;
  Sent(builder->FinishEntity(bodyEntity.Get(), face, bodyItem.Get(), 1, builder_code::kPlainLink, link.Put(),
                             builder_code::kBuilderFlag));
}

HRESULT PartDataCollector::EndFacetedBody(int bodyKinds) {
  bodyItem.Reset();
  Sent(builder->EndBody());
  if (abortFlag || FAILED(lostEntity)) return FailLost();
  curveCount = 0;
  const ProError counted = ProSolidFeatVisit(model, FeatureCurvesVisitAction, nullptr, this);
  if (FAILED(lostEntity)) return FailLost();
  if (counted != PRO_TK_NO_ERROR && counted != PRO_TK_E_NOT_FOUND) return FailVisit(counted);
  if (curveCount > 0 && (bodyKinds & kLineBodyKind)) {
    if (const HRESULT hr = TransferCurveFeatures(builder); FAILED(hr)) return hr;
  }
  if (layerSelections == 1) VisitLayers(model);
  Reset();
  return S_OK;
}

HRESULT PartDataCollector::TransferFacetedPart(HostGeometryBuilder* target, int bodyKinds, int, int) {
  if (const HRESULT hr = StartFacetedBody(target); FAILED(hr)) return hr;
  PartFacets facets;
  if (Sent(facets.Tessellate(model, kPartChordHeight, kPartAngleControl) ? S_OK : E_FAIL)) {
    std::vector<TessMesh> pieces;
    pieces.reserve(static_cast<std::size_t>(facets.Count()));
    for (int r = 0; r < facets.Count(); ++r) {
      pieces.push_back(TessMesh::CopyOf(facets[r]));
      // Each surface's piece of the one face is known to the named
      // selections by the number it has in geometry mode 1.
      int surfaceId = 0;
      if (Got(ProSurfaceIdGet(facets[r].surface, &surfaceId))) RegisterEntityId(surfaceId, kFaceClass);
    }
    ComPtr<HostEntity> face;
    if (Sent(TransferMeshFace(target, nullptr, pieces.data(), static_cast<int>(pieces.size()), face.Put()) ? S_OK
                                                                                                        : E_FAIL)) {
      LinkFacetedFace(face.Get());
      if (!pieces.empty()) noBody = 0;
    }
  }
  return EndFacetedBody(bodyKinds);
}

HRESULT PartDataCollector::TransferFacetedSurfaces(HostGeometryBuilder* target, int bodyKinds, int, int) {
  if (const HRESULT hr = StartFacetedBody(target); FAILED(hr)) return hr;
  PartFacets facets;
  if (Sent(facets.Tessellate(model, kSurfaceChordHeight, kSurfaceAngleControl) ? S_OK : E_FAIL)) {
    surfaceCount = facets.Count();
    surfacesDone = 0;
    for (int r = 0; r < facets.Count() && VisitResult() == PRO_TK_NO_ERROR; ++r) {
      const ProSurface surface = facets[r].surface;
      currentSurface = surface;
      ComPtr<HostEntity> face;
      if (Sent(TransferFacetFace(target, surface, TessMesh::CopyOf(facets[r]), face.Put()) ? S_OK : E_FAIL)) {
        OnFacetedSurface(surface, face);
        noBody = 0;
      }
    }
  }
  return EndFacetedBody(bodyKinds);
}

// The faceted face is the surface's one host face: its contours become its
// loops, and it is linked into the body once.
ProError PartDataCollector::OnFacetedSurface(ProSurface surface, const ComPtr<HostEntity>& face) {
  currentSurface = surface;
  if (!Got(ProSurfaceIdGet(surface, &currentSurfaceId))) currentSurfaceId = 0;
  if (!Got(ProSurfaceTypeGet(surface, &currentSurfaceType))) currentSurfaceType = -3;
  RegisterEntityId(currentSurfaceId, kFaceClass);
  contourCount = 0;
  Visited(ProSurfaceContourVisit(surface, ExternalContourCountVisitAction, nullptr, this));
  faceEntity = face;
  int count = 0;
  OrderFaceContours(surface, count);
  TransferLoops(count);
  CloseFace(builder_code::kPlainLink);
  faceEntity.Reset();
  contourCount = 0;
  ReportSurfaceDone();
  return VisitResult();
}

void PartDataCollector::ReportSurfaceDone() {
  ++surfacesDone;
  if (plugIn && surfaceCount > 0)
    plugIn->ReportProgress(static_cast<unsigned int>(std::min(100.0, surfacesDone * 100 / surfaceCount)));
}
