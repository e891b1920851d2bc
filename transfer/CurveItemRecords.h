// The line, arc and NURBS records of an edge or a datum curve: one code for
// both, over the item's TOOLKIT calls.
#pragma once

#include <optional>
#include <vector>

#include "transfer/CurveItemCalls.h"
#include "transfer/CurveRecordArrays.h"
#include "transfer/HostEntityKind.h"
#include "transfer/SendRecord.h"
#include "transfer/ToolkitOwned.h"

template <class Item>
bool ReadCurveItemData(Item item, GeomitemdataOwned& data) {
  return CurveItemCalls<Item>::DataGet(item, data.Put()) == PRO_TK_NO_ERROR && data && data->curve;
}

// Sends a record whose single integer is 1.
template <class Item>
int SendCurveItem(PartDataCollector& collector, HostGeometryBuilder* target, Item item, LONG kind,
                  const std::vector<double>& reals, HostEntity** entity) {
  ComPtr<CEvaluator> evaluator = NewEvaluator(CurveItemCalls<Item>::kEvaluatorKind, item, collector);
  if (!evaluator) return 0;
  static constexpr LONG kInts[] = {1};
  return SendRecord(target, kind, kInts, reals, evaluator.Get(), entity);
}

template <class Item>
int SendLineRecord(PartDataCollector& collector, HostGeometryBuilder* target, Item item, HostEntity** entity) {
  GeomitemdataOwned data;
  std::vector<double> reals;
  if (!ReadCurveItemData(item, data) || !LineRecordReals(*data->curve, reals)) return 0;
  return SendCurveItem(collector, target, item, entity_kind::kLine, reals, entity);
}

// The arc record of circle or arc data; with a type taken, the data must be
// of that type.
template <class Item>
int SendArcRecord(PartDataCollector& collector, HostGeometryBuilder* target, Item item, ArcNormalRule rule,
                  std::optional<int> typeTaken, HostEntity** entity) {
  GeomitemdataOwned data;
  if (!ReadCurveItemData(item, data) || (typeTaken && data->curve->type != *typeTaken)) return 0;
  ProVector start{}, end{};
  std::vector<double> reals;
  if (CurveItemCalls<Item>::PointAt(item, 0.0, start) != PRO_TK_NO_ERROR ||
      CurveItemCalls<Item>::PointAt(item, 1.0, end) != PRO_TK_NO_ERROR ||
      !ArcRecordReals(*data->curve, start, end, rule, reals))
    return 0;
  return SendCurveItem(collector, target, item, entity_kind::kArc, reals, entity);
}

// The NURBS record: a B-spline's own data, any other type converted.
template <class Item>
int SendNurbsRecord(PartDataCollector& collector, HostGeometryBuilder* target, Item item, int type,
                    HostEntity** entity) {
  GeomitemdataOwned data;
  CurvedataOwned converted;
  const ProBsplinedata* bspline = nullptr;
  if (type == PRO_CURVE_BSPLINE) {
    if (!ReadCurveItemData(item, data) || data->curve->type != PRO_CURVE_BSPLINE) return 0;
    bspline = &data->curve->bspline;
  } else {
    if (CurveItemCalls<Item>::ToNurbs(item, converted.Put()) != PRO_TK_NO_ERROR || !converted) return 0;
    bspline = &converted->bspline;
  }
  ComPtr<CEvaluator> evaluator = NewEvaluator(CurveItemCalls<Item>::kEvaluatorKind, item, collector);
  if (!evaluator) return 0;
  return SendSplineRecord(target, *bspline, evaluator.Get(), entity);
}
