// The TOOLKIT's edge functions: edges of solids and quilts, each borders one
// or two surfaces and runs from its start (t = 0) to its end (t = 1).
#include "sim/creo/Model.h"  // first: its Handle() is also an OpenCASCADE macro

#include <algorithm>

#include "creo/Curves.h"
#include "creo/Geometry.h"
#include "creo/Tessellation.h"
#include "sim/creo/Array.h"
#include "sim/creo/FailureInjector.h"
#include "sim/creo/GeomGuard.h"
#include "sim/creo/GeomHandles.h"
#include "sim/creo/GeomMesh.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/GeomRecords.h"

using namespace sim;

// The id is looked up in the owner's geometry; an unknown id leaves *edge null and returns
// PRO_TK_E_NOT_FOUND.
ProError ProEdgeInit(ProSolid owner, int id, ProEdge* edge) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    GeomModelState* geometry = GeometryOf(owner);
    if (!geometry || !edge) return PRO_TK_BAD_INPUTS;
    *edge = geometry->Edge(id);
    return *edge ? PRO_TK_NO_ERROR : PRO_TK_E_NOT_FOUND;
  });
}

ProError ProEdgeIdGet(ProEdge edge, int* id) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(edge) || !id) return PRO_TK_BAD_INPUTS;
    *id = edge->id;
    return PRO_TK_NO_ERROR;
  });
}

ProError ProEdgeTypeGet(ProEdge edge, int* type) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(edge) || !type) return PRO_TK_BAD_INPUTS;
    *type = edge->form.Type();
    return PRO_TK_NO_ERROR;
  });
}

ProError ProEdgeDataGet(ProEdge edge, ProGeomitemdata** data) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(edge) || !data) return PRO_TK_BAD_INPUTS;
    // The item stays in the unique_ptr until its curve data is built, so an exception frees it;
    // after release the caller owns it.
    auto item = std::make_unique<ProGeomitemdata>();
    item->type = PRO_ITEM_EDGE;
    item->curve = std::make_unique<ProCurvedata>(CurveData(edge->form));
    *data = item.release();
    return PRO_TK_NO_ERROR;
  });
}

ProError ProEdgeToNURBS(ProEdge edge, ProCurvedata** nurbs) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(edge) || !nurbs) return PRO_TK_BAD_INPUTS;
    auto data = std::make_unique<ProCurvedata>();
    data->type = PRO_CURVE_BSPLINE;
    // The spline runs from t = 0 to 1 with knots in [0, 1], so its parameter is the same t the
    // other edge functions take.
    data->bspline = BsplineData(edge->form.ToBSpline());
    *nurbs = data.release();
    return PRO_TK_NO_ERROR;
  });
}

ProError ProEdgeXyzdataEval(ProEdge edge, double t, ProVector point, ProVector firstDerivative,
                            ProVector secondDerivative) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(edge)) return PRO_TK_BAD_INPUTS;
    // t is the edge's normalised parameter: 0 at its start and 1 at its end, in the direction its
    // curve runs.
    EvaluateInto(edge->form, t, point, firstDerivative, secondDerivative);
    return PRO_TK_NO_ERROR;
  });
}

ProError ProEdgeParamEval(ProEdge edge, const ProVector point, double* t) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(edge) || !point || !t) return PRO_TK_BAD_INPUTS;
    *t = edge->form.Project(gp_Pnt(point[0], point[1], point[2]));
    return PRO_TK_NO_ERROR;
  });
}

ProError ProEdgeLengthT1T2Eval(ProEdge edge, double t1, double t2, double* length) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(edge) || !length) return PRO_TK_BAD_INPUTS;
    *length = edge->form.Length(t1, t2);
    return PRO_TK_NO_ERROR;
  });
}

ProError ProEdgeDirGet(ProEdge edge, ProSurface surface, int* direction) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(edge) || !Live(surface) || !direction) return PRO_TK_BAD_INPUTS;
    // surfaces and directions are parallel: the i-th direction belongs to the i-th surface, and a
    // 0 there counts as not bordering.
    for (size_t i = 0; i < edge->surfaces.size(); ++i)
      if (edge->surfaces[i] == surface && edge->directions[i] != 0) {
        *direction = edge->directions[i];
        return PRO_TK_NO_ERROR;
      }
    // A surface the edge doesn't border is treated as bad input, not as not found.
    return PRO_TK_BAD_INPUTS;  // the edge doesn't border the surface
  });
}

ProError ProEdgeVertexdataGet(ProEdge edge, int end, ProEdge** edges, int** ends, ProSurface** surfaces) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(edge) || !edges || !ends || !surfaces) return PRO_TK_BAD_INPUTS;
    if (end != PRO_EDGE_END_START && end != PRO_EDGE_END_END) return PRO_TK_BAD_INPUTS;
    // The vertex is found through the model's vertex map, keyed by the start or end vertex chosen
    // by end.
    const GeomModelState& geometry = edge->model->State();
    const std::vector<GeomEdgeEnd>* listed =
        geometry.vertexEnds.Seek(end == PRO_EDGE_END_START ? edge->start : edge->end);
    // A vertex missing from the map is a general error, not bad input.
    if (!listed) return PRO_TK_GENERAL_ERROR;
    std::vector<ProEdge> meeting;
    std::vector<int> codes;
    std::vector<ProSurface> around;
    // Each edge end met at the vertex contributes its edge and its end code at the same index.
    // Surfaces are gathered without duplicates in first-seen order, so a face that two of the
    // edges border appears once.
    for (const GeomEdgeEnd& at : *listed) {
      meeting.push_back(at.edge);
      codes.push_back(at.end);
      for (ProSurfaceObject* surface : at.edge->surfaces)
        if (std::find(around.begin(), around.end(), surface) == around.end()) around.push_back(surface);
    }
    *edges = MakeArray(meeting);
    *ends = MakeArray(codes);
    *surfaces = MakeArray(around);
    return PRO_TK_NO_ERROR;
  });
}

ProError ProEdgeTessellationGet(ProEdge edge, ProVector** points, int* count) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(edge) || !points || !count) return PRO_TK_BAD_INPUTS;
    // The edge is sampled to the model's accuracy; the number of points sampled is the count
    // returned.
    const auto sampled = MeshCurve(edge->form, edge->model->State().Accuracy());
    // The output array holds one ProVector per sample and is handed to the caller.
    ProVector* out = MakeArray<ProVector>(static_cast<int>(sampled.size()));
    for (size_t i = 0; i < sampled.size(); ++i) Copy(sampled[i].XYZ(), out[i]);
    *points = out;
    *count = static_cast<int>(sampled.size());
    return PRO_TK_NO_ERROR;
  });
}
