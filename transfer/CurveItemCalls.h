// The TOOLKIT calls of an edge and of a datum curve, side by side, so that
// the records and the evaluator treat both with one piece of code.
#pragma once

#include "creo/Toolkit.h"
#include "transfer/CEvaluator.h"

template <class Item>
struct CurveItemCalls;

template <>
struct CurveItemCalls<ProEdge> {
  static constexpr int kEvaluatorKind = evaluator_kind::kEdge;
  static ProError DataGet(ProEdge edge, ProGeomitemdata** data) { return ProEdgeDataGet(edge, data); }
  static ProError ToNurbs(ProEdge edge, ProCurvedata** nurbs) { return ProEdgeToNURBS(edge, nurbs); }
  static ProError PointAt(ProEdge edge, double t, ProVector point) {
    return ProEdgeXyzdataEval(edge, t, point, nullptr, nullptr);
  }
  static ProError ParameterOf(ProEdge edge, const ProVector point, double* t) {
    return ProEdgeParamEval(edge, point, t);
  }
};

template <>
struct CurveItemCalls<ProCurve> {
  static constexpr int kEvaluatorKind = evaluator_kind::kCurve;
  static ProError DataGet(ProCurve curve, ProGeomitemdata** data) { return ProCurveDataGet(curve, data); }
  static ProError ToNurbs(ProCurve curve, ProCurvedata** nurbs) { return ProCurveToNURBS(curve, nurbs); }
  static ProError PointAt(ProCurve curve, double t, ProVector point) {
    return ProCurveXyzdataEval(curve, t, point, nullptr, nullptr);
  }
  static ProError ParameterOf(ProCurve curve, const ProVector point, double* t) {
    return ProCurveParamEval(curve, point, t);
  }
};
