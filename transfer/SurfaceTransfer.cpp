// One surface of a body walk: sent whole, or, while disjoint bodies are
// split, as one face per outer contour when its facets allow it.
#include <algorithm>

#include "plugin/CQXPlugInObject.h"
#include "transfer/BrepVisitActions.h"
#include "transfer/PartDataCollector.h"

namespace {

// The host id under which a surface that may be split is asked for its names.
constexpr std::int32_t kSelectionProbeId = -99;

}  // namespace

ProError PartDataCollector::OnSolidSurface(ProSurface surface, ProError) {
  currentSurface = surface;
  // A surface that can't be told apart, or whose contours can't be counted,
  // can't become its face.
  if (!Got(ProSurfaceIdGet(surface, &currentSurfaceId))) currentSurfaceId = 0;
  if (!Got(ProSurfaceTypeGet(surface, &currentSurfaceType))) currentSurfaceType = -3;
  contourCount = 0;
  Visited(ProSurfaceContourVisit(surface, ExternalContourCountVisitAction, nullptr, this));
  if (FAILED(lostEntity)) return VisitResult();

  int count = 0;
  if (splitDisjoint && contourCount > 1) {
    const auto probe = static_cast<std::uint32_t>(kSelectionProbeId);
    const bool hasSelections = AssignNamedSelections(probe, currentSurfaceId, PRO_ITEM_SURFACE);
    namedSelections.erase(probe);
    faceEntity = FindHostFace(currentSurfaceId);
    if (!faceEntity) {
      if (CheckFaceTessellation() == E_FAIL) {
        TransferFaceFallback(count, surface, faceEntity);
      } else {
        Visited(CollectFaceContours(surface));
        std::vector<std::int32_t> hostIds;
        std::int32_t first = 0;
        TransferFaceByContours(surface, faceEntity, hasSelections, hostIds, count, first);
        FreeTessellationBuffers();
        faceLoops.clear();
      }
    }
  } else {
    TransferWholeFace(count, surface, faceEntity);
  }

  contourCount = 0;
  if (geometryMode == 0) {
    ++surfacesDone;
    if (plugIn && surfaceCount > 0) {
      // A surface met in two shells counts twice: the phase stops at 100.
      const double phase = std::min(100.0, surfacesDone * 100 / surfaceCount);
      plugIn->ReportProgress(static_cast<unsigned int>(phase));
    }
  }
  return VisitResult();
}
