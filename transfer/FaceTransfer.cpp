// One surface into host faces: whole, one face per outer contour, whole after
// all when its facets don't fall apart, or one shell's face whose outer loop
// the shell decomposition gave.
#include <algorithm>

#include "plugin/CQXPlugInObject.h"
#include "transfer/BrepVisitActions.h"
#include "transfer/BuilderCodes.h"
#include "transfer/IdStrings.h"
#include "transfer/PartDataCollector.h"
#include "transfer/SyntheticIds.h"

// Null when the surface has no host face yet, which is when TransferWholeFace makes one.
HostEntity* PartDataCollector::FindHostFace(std::int32_t surfaceId) const {
  const auto found = hostFaces.find(surfaceId);
  return found != hostFaces.end() ? found->second.Get() : nullptr;
}

HostEntity* PartDataCollector::FindHostEdge(std::int32_t edgeId) const {
  const auto found = hostEdges.find(edgeId);
  return found != hostEdges.end() ? found->second.Get() : nullptr;
}

void PartDataCollector::MapHostEntity(std::int32_t shell, HostEntity* body) { shellBodies[shell] = HostIdOf(body); }

// The holder is overwritten even when the record fails.
HRESULT PartDataCollector::MakeFace(ProSurface surface, std::u16string_view key, ComPtr<HostEntity>& holder) {
  // The holder may be faceEntity itself, which the record sets too.
  ComPtr<HostEntity> made;
  const HRESULT hr = CreateFaceRecord(builder, surface, key, made.Put());
  holder = made;
  Sent(hr);
  return hr;
}

// With loopMode 0 and geometryMode 2 this is false, so CloseFace sends nothing and TransferFace
// adds no outer loop.
bool PartDataCollector::MakesLinks() const { return loopMode != 1 && (geometryMode == 0 || geometryMode == 1); }

HRESULT PartDataCollector::CloseFace(LONG relation) {
  if (!MakesLinks()) return S_OK;
  ComPtr<HostEntity> link;
  const HRESULT hr = builder->FinishEntity(bodyEntity.Get(), faceEntity.Get(), bodyItem.Get(), 1, relation,
                                           link.Put(), builder_code::kBuilderFlag);
  Sent(hr);
  return hr;
}

// With exactly one outer contour the inner ones are appended behind it, so one outer and two inner
// contours give count 3; with none or several outer contours FindContainingContours sorts the
// inner ones.
ProError PartDataCollector::OrderFaceContours(ProSurface surface, int& count) {
  outerContours.clear();
  innerContours.clear();
  const ProError status = ProSurfaceContourVisit(surface, ContourClassifyVisitAction, nullptr, this);
  Visited(status);
  if (!innerContours.empty()) {
    if (outerContours.size() == 1) {
      outerContours.insert(outerContours.end(), innerContours.begin(), innerContours.end());
    } else {
      FindContainingContours();
    }
  }
  count = static_cast<int>(outerContours.size());
  return status;
}

ProError PartDataCollector::TransferLoops(int count) {
  // Count is clamped to the list, so 5 with 3 contours sends 3 and a negative count sends none;
  // the first failing loop stops the rest.
  const std::vector<ProContour> loops(outerContours.begin(),
                                      outerContours.begin() + std::clamp<std::size_t>(count, 0, outerContours.size()));
  for (ProContour contour : loops)
    if (const ProError status = TransferLoop(contour)) {
      Visited(status);
      return status;
    }
  return PRO_TK_NO_ERROR;
}

int PartDataCollector::TransferWholeFace(int& count, ProSurface surface, ComPtr<HostEntity>& holder) {
  faceEntity = FindHostFace(currentSurfaceId);
  if (!faceEntity) {
    if (FAILED(MakeFace(surface, u"", holder))) return -1;
    // Only a new face orders its contours; an existing one uses the count passed in.
    OrderFaceContours(surface, count);
  }
  // A face made before keeps its loops: it is only closed in this body.
  if (const ProError status = TransferLoops(count)) return status;
  CloseFace(builder_code::kPlainLink);
  return 0;
}

// Makes one face per faceLoops entry, iterating a copy; ids are appended to the caller's hostIds,
// and first is set only when count starts at 0.
int PartDataCollector::TransferFaceByContours(ProSurface surface, ComPtr<HostEntity>& holder, bool hasSelections,
                                              std::vector<std::int32_t>& hostIds, int& count, std::int32_t& first) {
  (void)hasSelections;  // the face record itself assigns the names of each piece
  for (const FaceLoop& loop : std::vector<FaceLoop>(faceLoops)) {
    currentContour = loop.outer;
    faceEdgeKey.Empty();
    // Only several face loops give a key of edge ids; a single piece gets an empty key.
    if (contourCount > 1) Visited(VisitLoopEdgeIds(loop.outer));
    const std::u16string key = faceEdgeKey.ToU16String();
    if (FAILED(MakeFace(surface, key, holder))) return -1;

    const std::int32_t pieceId = loopMode == 1
                                     ? static_cast<std::int32_t>(SyntheticId(faceCounter - 1, kSyntheticFaceClass))
                                     : HostIdOf(holder.Get());
    hostIds.push_back(pieceId);
    if (count == 0) first = pieceId;
    ++count;
    // In loop mode 1 CloseFace sends nothing, so faceEntity is left as it was.
    if (loopMode != 1) faceEntity = holder;
    Visited(TransferLoop(loop.outer));
    for (ProContour inner : loop.inner) Visited(TransferLoop(inner));
    CloseFace(builder_code::kPlainLink);
    faceEdgeKey.Empty();
  }
  // OnLayerSurface finds this list by a host face's id so that it names every piece.
  if (!hostIds.empty()) facePieces[first] = hostIds;
  return 0;
}

// Returns -2 when the face can't be made, -1 when the contours or the closing fail, and otherwise
// the loop status or 0.
int PartDataCollector::TransferFaceFallback(int& count, ProSurface surface, ComPtr<HostEntity>& holder) {
  decomposeFailed = 1;
  if (FAILED(MakeFace(surface, u"", holder))) return -2;
  if (OrderFaceContours(surface, count) != PRO_TK_NO_ERROR) return -1;
  if (const ProError status = TransferLoops(count)) return status;
  return FAILED(CloseFace(builder_code::kPlainLink)) ? -1 : 0;
}

HRESULT PartDataCollector::TransferFace(HostGeometryBuilder* target, std::int32_t surfaceId, ProContour contour,
                                        std::vector<std::int32_t> edgeIds) {
  ProSurface surface = nullptr;
  // A surface of the shell that can't be read would be missing from its body.
  if (!Got(ProSurfaceInit(model, surfaceId, &surface))) return E_FAIL;
  currentSurface = surface;
  const std::u16string outerKey = IdListToString(edgeIds);
  // Without edge ids or a contour, the surface goes to OnSolidSurface instead.
  if (edgeIds.empty() || !contour) return OnSolidSurface(surface, PRO_TK_NO_ERROR) ? E_FAIL : S_OK;

  splitDisjoint = 1;
  currentContour = contour;
  Visited(CollectFaceLoops(surface));
  contourCount = static_cast<int>(faceLoops.size());
  currentSurface = surface;
  // E_FAIL means the facets weren't read or their pieces don't match contourCount; the surface is
  // then sent whole.
  if (CheckFaceTessellation() == E_FAIL) {
    int count = 0;
    return TransferFaceFallback(count, surface, faceEntity) == 0 ? S_OK : E_FAIL;
  }

  faceEdgeKey.Empty();
  const ProError keyStatus = VisitLoopEdgeIds(contour);
  Visited(keyStatus);
  const std::u16string key = faceEdgeKey.ToU16String();
  // Returns E_FAIL only when the key's edge-id visit also failed; the failed record was already
  // passed to Sent.
  if (FAILED(MakeFace(surface, key, faceEntity))) {
    return keyStatus != PRO_TK_NO_ERROR ? E_FAIL : S_OK;
  }

  ComPtr<HostEntity> loop;
  // Without links, loop stays null and the edges get no loop.
  if (MakesLinks() &&
      (!Sent(target->AddChild(faceEntity.Get(), builder_code::kOuterLoop, loop.Put(), builder_code::kBuilderFlag)) ||
       !loop)) {
    Sent(E_FAIL);
    return E_FAIL;
  }
  // The shell's outer-loop edges go first, then the inner contours of the face loop whose key
  // matches those edge ids.
  TransferEdges(target, edgeIds, loop.Get());
  TransferFaceLoops(outerKey);
  CloseFace(builder_code::kShellFaceLink);
  return S_OK;
}

int PartDataCollector::TransferEdges(HostGeometryBuilder*, const std::vector<std::int32_t>& edgeIds, HostEntity* loop) {
  // loopItem holds the loop only while these edges are sent; an edge that can't be initialized is
  // skipped.
  loopItem = loop;
  for (std::int32_t id : edgeIds) {
    ProEdge edge = nullptr;
    if (Got(ProEdgeInit(model, id, &edge))) Got(TransferEdge(edge, PRO_TK_NO_ERROR));
  }
  loopItem.Reset();
  return 0;
}

int PartDataCollector::TransferFaceLoops(std::u16string_view key) {
  // Only inner contours are sent here, since the outer one came as the shell's edges.
  for (const FaceLoop& loop : std::vector<FaceLoop>(faceLoops)) {
    if (loop.key != key) continue;
    for (ProContour inner : loop.inner) Visited(TransferLoop(inner));
  }
  return 0;
}
