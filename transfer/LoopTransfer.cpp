// One contour of a face as a host loop: outer, inner or other by the
// contour's traversal, its edges sent in the contour's order.
#include "transfer/BrepVisitActions.h"
#include "transfer/BuilderCodes.h"
#include "transfer/PartDataCollector.h"

namespace {

LONG LoopKindOf(ProContour contour) {
  int traversal = 0;
  if (ProContourTraversalGet(contour, &traversal) != PRO_TK_NO_ERROR) return builder_code::kOtherLoop;
  if (traversal == PRO_CONTOUR_OUTER) return builder_code::kOuterLoop;
  if (traversal == PRO_CONTOUR_INNER) return builder_code::kInnerLoop;
  return builder_code::kOtherLoop;
}

}  // namespace

ProError PartDataCollector::TransferLoop(ProContour contour) {
  const LONG kind = LoopKindOf(contour);
  // A selection pass numbers the loop's edges and makes nothing.
  if (loopMode == 1) return ProContourEdgeVisit(currentSurface, contour, EdgeTransferVisitAction, nullptr, this);
  if (geometryMode != 0 && geometryMode != 1) return PRO_TK_NO_ERROR;
  ComPtr<HostEntity> loop;
  if (FAILED(builder->AddChild(faceEntity.Get(), kind, loop.Put(), builder_code::kBuilderFlag)) || !loop)
    return PRO_TK_GENERAL_ERROR;
  loopItem = loop;
  const ProError status = ProContourEdgeVisit(currentSurface, contour, EdgeTransferVisitAction, nullptr, this);
  loopItem.Reset();
  return status;
}
