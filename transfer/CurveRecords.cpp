// The datum curve records: line, arc and NURBS, and the order in which a
// curve tries them.
#include "creo/Toolkit.h"
#include "transfer/CurveItemRecords.h"
#include "transfer/PartDataCollector.h"

// Only a curve whose type was read as a line is tried. MakeCurveRecord sets currentEdgeType before
// this runs.
int PartDataCollector::TransferLineCurve(HostGeometryBuilder* target, ProCurve curve, HostEntity** entity) {
  if (currentEdgeType != PRO_CURVE_LINE) return 0;
  return SendLineRecord(*this, target, curve, entity);
}

int PartDataCollector::TransferArcCurve(HostGeometryBuilder* target, ProCurve curve, HostEntity** entity) {
  return SendArcRecord(*this, target, curve, ArcNormalRule::kCurve, std::nullopt, entity);
}

int PartDataCollector::TransferSplineCurve(HostGeometryBuilder* target, ProCurve curve, HostEntity** entity) {
  return SendNurbsRecord(*this, target, curve, currentEdgeType, entity);
}

// Reads the curve's type and re-initialises currentCurve only when the id differs or none is kept.
// It then tries line, arc and spline, and the first non-zero result wins. A failed type read
// leaves -1, which skips the line try and makes the spline try convert to NURBS.
HRESULT PartDataCollector::MakeCurveRecord(HostGeometryBuilder* target, ProCurve curve, HostEntity** entity) {
  if (!entity) return E_POINTER;
  *entity = nullptr;
  int id = 0;
  if (ProCurveIdGet(curve, &id) != PRO_TK_NO_ERROR) return E_FAIL;
  if (ProCurveTypeGet(curve, &currentEdgeType) != PRO_TK_NO_ERROR) currentEdgeType = -1;
  if (id != currentCurveId || !currentCurve) {
    ProCurve current = nullptr;
    if (ProCurveInit(model, id, &current) == PRO_TK_NO_ERROR && current) {
      currentCurve = current;
      currentCurveId = id;
      if (ProCurveTypeGet(current, &currentEdgeType) != PRO_TK_NO_ERROR) currentEdgeType = -1;
    }
  }
  // The arc try runs whatever the type, since SendArcRecord checks the data itself.
  if (TransferLineCurve(target, curve, entity) || TransferArcCurve(target, curve, entity) ||
      TransferSplineCurve(target, curve, entity))
    return S_OK;
  return E_FAIL;
}
