// Every geometry call can be told to fail, and a handle that outlived its
// item or model is refused instead of followed.
#include "GeomTestSupport.h"

#include <functional>

#include "sim/creo/FailureInjector.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/SampleBracket.h"
#include "sim/creo/SampleParts.h"

namespace sim {
namespace {

// Visitor actions that ignore their arguments and return PRO_TK_NO_ERROR, so each visit call in
// the table is judged only by its own return code.
ProError SurfaceAction(ProSurface, ProError, void*) { return PRO_TK_NO_ERROR; }
ProError QuiltAction(ProQuilt, ProError, void*) { return PRO_TK_NO_ERROR; }
ProError ContourAction(ProContour, ProError, void*) { return PRO_TK_NO_ERROR; }
ProError EdgeAction(ProEdge, ProError, void*) { return PRO_TK_NO_ERROR; }
ProError CsysAction(ProCsys, ProError, void*) { return PRO_TK_NO_ERROR; }
// Shaped to the action type that ProCurveCompVisit takes in the table below.
ProError ComponentAction(ProCurve, ProCurve, int, bool, ProError, void*) { return PRO_TK_NO_ERROR; }

// For every call in the table: it succeeds on good inputs, returns the injected error the one time
// it is armed, and succeeds again afterwards.
TEST_F(GeomTest, EveryGeometryCallCanBeToldToFail) {
  Model& bracket = BuildBracket();
  const ProMdl mdl = MdlOf(bracket);
  // The front() calls take the first solid surface, its first contour and that contour's first
  // edge; each relies on the bracket having at least one.
  const ProSurface surface = SolidSurfaces(mdl).front();
  const ProContour contour = Contours(surface).front();
  const ProEdge edge = ContourEdges(surface, contour).front();
  const ProQuilt quilt = Quilts(mdl).front();
  // Ids of the first curve, point and csys that the named features created; indexing with [0]
  // requires each feature to have made one.
  const int compositeId = bracket.Geometry().ItemsOfFeature(bracket.FindFeature(u"EDGE_TRACE")->id, PRO_ITEM_CURVE)[0];
  const int pointId = bracket.Geometry().ItemsOfFeature(bracket.FindFeature(u"PNT")->id, PRO_ITEM_POINT)[0];
  const int csysId = bracket.Geometry().ItemsOfFeature(bracket.FindFeature(u"CS1")->id, PRO_ITEM_CSYS)[0];
  ProCurve curve = nullptr;
  // The curve handle is made once here and shared by all the curve entries.
  ASSERT_EQ(ProCurveInit(mdl, compositeId, &curve), PRO_TK_NO_ERROR);
  // Geomitems built by hand for the calls that take a ProGeomitem rather than a typed handle.
  const ProGeomitem csysItem{PRO_ITEM_CSYS, csysId, mdl};
  const ProGeomitem surfaceItem{PRO_ITEM_SURFACE, IdOf(surface), mdl};
  ProSurfaceTessellationInput input = nullptr;
  // The input stays allocated until the end of the test, because the ProSurfaceTessellationGet
  // entry reuses it on every run.
  ASSERT_EQ(ProSurfacetessellationinputAlloc(&input), PRO_TK_NO_ERROR);
  ProTessellation tessellation = nullptr;
  // A tessellation made up front gives ProTessellationFacetsGet something to read.
  ASSERT_EQ(ProSurfaceTessellationGet(surface, input, &tessellation), PRO_TK_NO_ERROR);

  // Each call with good inputs; what it hands out is freed.
  ProGeomitemdata* data = nullptr;
  // Output slots captured by reference and overwritten by every entry; their values are never
  // checked, only the return codes.
  ProSurfacedata* surfaceData = nullptr;
  ProCurvedata* curveData = nullptr;
  ProVector v;
  ProOutline box;
  double number = 0;
  int integer = 0;
  const ProUvParam uv = {0, 0};
  const ProMatrix identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  // Each key is the name handed to FailOnce, so it must be the name the call is injected under;
  // std::map runs the entries in key order, not in the order written.
  const std::map<std::string, std::function<ProError()>> calls = {
      {"ProSurfaceInit", [&] { ProSurface s; return ProSurfaceInit(mdl, IdOf(surface), &s); }},
      {"ProSurfaceTypeGet", [&] { return ProSurfaceTypeGet(surface, &integer); }},
      {"ProSurfaceDataGet", [&] { ProError e = ProSurfaceDataGet(surface, &data); ProGeomitemdataFree(&data); return e; }},
      {"ProSurfaceToNURBS", [&] { ProError e = ProSurfaceToNURBS(surface, &surfaceData); ProSurfaceDataFree(&surfaceData); return e; }},
      {"ProSurfaceXyzdataEval", [&] { return ProSurfaceXyzdataEval(surface, uv, v, nullptr, nullptr, nullptr); }},
      {"ProSurfaceParamEval", [&] { ProUvParam out; return ProSurfaceParamEval(mdl, surface, v, out); }},
      {"ProSurfaceAreaEval", [&] { return ProSurfaceAreaEval(surface, &number); }},
      {"ProSurfacedataAlloc", [&] { ProError e = ProSurfacedataAlloc(&surfaceData); if (!e) ProSurfacedataMemoryFree(surfaceData); return e; }},
      {"TkSurfaceDataGet", [&] { ProSurfacedata empty; return TkSurfaceDataGet(&empty, nullptr, nullptr, &integer, nullptr); }},
      {"TkPlaneDataGet", [&] { ProSurfaceshapedata shape; return TkPlaneDataGet(&shape, v, nullptr, nullptr, nullptr); }},
      {"ProSurfaceContourVisit", [&] { return ProSurfaceContourVisit(surface, ContourAction, nullptr, nullptr); }},
      {"ProContourTraversalGet", [&] { return ProContourTraversalGet(contour, &integer); }},
      {"ProContourEdgeVisit", [&] { return ProContourEdgeVisit(surface, contour, EdgeAction, nullptr, nullptr); }},
      {"ProContourBoundbox3dCompute", [&] { return ProContourBoundbox3dCompute(surface, contour, box); }},
      {"ProEdgeInit", [&] { ProEdge e; return ProEdgeInit(mdl, IdOf(edge), &e); }},
      {"ProEdgeDataGet", [&] { ProError e = ProEdgeDataGet(edge, &data); ProGeomitemdataFree(&data); return e; }},
      {"ProEdgeToNURBS", [&] { ProError e = ProEdgeToNURBS(edge, &curveData); ProCurveDataFree(&curveData); return e; }},
      {"ProEdgeXyzdataEval", [&] { return ProEdgeXyzdataEval(edge, 0.5, v, nullptr, nullptr); }},
      {"ProEdgeParamEval", [&] { return ProEdgeParamEval(edge, v, &number); }},
      {"ProEdgeLengthT1T2Eval", [&] { return ProEdgeLengthT1T2Eval(edge, 0, 1, &number); }},
      {"ProEdgeDirGet", [&] { return ProEdgeDirGet(edge, surface, &integer); }},
      {"ProEdgeVertexdataGet", [&] {
         ProEdge* edges = nullptr;
         int* ends = nullptr;
         ProSurface* around = nullptr;
         ProError e = ProEdgeVertexdataGet(edge, PRO_EDGE_END_START, &edges, &ends, &around);
         // Only a successful call hands out the arrays, so they are freed only when e is zero; the
         // commas chain the three frees under one if.
         if (!e) ProArrayFree(&edges), ProArrayFree(&ends), ProArrayFree(&around);
         return e;
       }},
      {"ProEdgeTessellationGet", [&] {
         ProVector* points = nullptr;
         ProError e = ProEdgeTessellationGet(edge, &points, &integer);
         if (!e) ProArrayFree(&points);
         return e;
       }},
      {"ProCurveTypeGet", [&] { return ProCurveTypeGet(curve, &integer); }},
      {"ProCurveDataGet", [&] { ProError e = ProCurveDataGet(curve, &data); ProGeomitemdataFree(&data); return e; }},
      {"ProCurveToNURBS", [&] { ProError e = ProCurveToNURBS(curve, &curveData); ProCurveDataFree(&curveData); return e; }},
      {"ProCurveXyzdataEval", [&] { return ProCurveXyzdataEval(curve, 0.5, v, nullptr, nullptr); }},
      {"ProCurveCompVisit", [&] { return ProCurveCompVisit(curve, ComponentAction, nullptr, nullptr); }},
      {"ProSolidSurfaceVisit", [&] { return ProSolidSurfaceVisit(mdl, SurfaceAction, nullptr, nullptr); }},
      {"ProSolidQuiltVisit", [&] { return ProSolidQuiltVisit(mdl, QuiltAction, nullptr, nullptr); }},
      {"ProQuiltSurfaceVisit", [&] { return ProQuiltSurfaceVisit(quilt, SurfaceAction, nullptr, nullptr); }},
      {"ProQuiltIdGet", [&] { return ProQuiltIdGet(quilt, &integer); }},
      {"ProGeomitemToSurface", [&] { ProSurface s; return ProGeomitemToSurface(&surfaceItem, &s); }},
      {"ProPointInit", [&] { ProPoint p; return ProPointInit(mdl, pointId, &p); }},
      {"ProSolidCsysVisit", [&] { return ProSolidCsysVisit(mdl, CsysAction, nullptr, nullptr); }},
      {"ProCsysDataGet", [&] { ProError e = ProCsysDataGet(&csysItem, &data); ProGeomitemdataFree(&data); return e; }},
      {"ProSldsurfaceShellsAndVoidsFind", [&] {
         ProShellinfo* shells = nullptr;
         ProShellface* faces = nullptr;
         ProError e = ProSldsurfaceShellsAndVoidsFind(mdl, &shells, &faces);
         if (!e) ProArrayFree(&shells), ProArrayFree(&faces);
         return e;
       }},
      {"ProSldsurfaceVolumesFind", [&] {
         ProSurface** volumes = nullptr;
         ProError e = ProSldsurfaceVolumesFind(mdl, &volumes);
         // The result is an array of arrays: the inner one at index 0 is freed before the outer
         // one.
         if (!e) ProArrayFree(&volumes[0]), ProArrayFree(&volumes);
         return e;
       }},
      {"ProSolidOutlineGet", [&] { return ProSolidOutlineGet(mdl, box); }},
      {"ProSolidOutlineCompute", [&] { return ProSolidOutlineCompute(mdl, identity, nullptr, 0, box); }},
      {"ProSolidAccuracyGet", [&] { return ProSolidAccuracyGet(mdl, &number); }},
      {"ProSolidMassPropertyGet", [&] { ProMassProperty m; return ProSolidMassPropertyGet(mdl, nullptr, &m); }},
      {"ProPartTessellate", [&] {
         ProTessellationRecord* records = nullptr;
         ProError e = ProPartTessellate(mdl, 5.0, 0.5, true, &records);
         // Tessellation records have their own free function rather than ProArrayFree.
         if (!e) ProPartTessellationFree(&records);
         return e;
       }},
      {"ProSurfaceTessellationGet", [&] { ProTessellation t; return ProSurfaceTessellationGet(surface, input, &t); }},
      {"ProTessellationFacetsGet", [&] {
         ProTriangle* facets = nullptr;
         ProError e = ProTessellationFacetsGet(tessellation, &facets);
         if (!e) ProArrayFree(&facets);
         return e;
       }},
  };
  FailureInjector& failures = Session::Get().Failures();
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    // The baseline run must pass, and ASSERT stops the test if not, so the failure two lines down
    // can only come from the injection.
    ASSERT_EQ(call(), PRO_TK_NO_ERROR) << "works as it is";
    // FailOnce arms a single failure with PRO_TK_GENERAL_ERROR for the call named by the key.
    failures.FailOnce(name, PRO_TK_GENERAL_ERROR);
    // The armed call returns exactly the injected code.
    EXPECT_EQ(call(), PRO_TK_GENERAL_ERROR);
    // The third run shows the arming is used up after one failure, so the next entry starts clean.
    EXPECT_EQ(call(), PRO_TK_NO_ERROR) << "only once";
  }
  // Freed only after the loop, since the tessellation entry uses input on each of its three runs.
  ProSurfacetessellationinputFree(input);
}

// Shrinking the block below the kernel's precision makes regeneration fail; the model must still
// report its old mass properties and surfaces.
TEST_F(GeomTest, AStepTheKernelRefusesFailsTheRegenerationAndKeepsTheGeometry) {
  Model& block = BuildBlockPart(u"block", 40, 20, 10);
  ProMassProperty before, after;
  ASSERT_EQ(ProSolidMassPropertyGet(MdlOf(block), nullptr, &before), PRO_TK_NO_ERROR);
  // Surface handles are copied now so the same handles, in the same order, can be compared after
  // the failed rebuild.
  const std::vector<ProSurface> surfaces = SolidSurfaces(MdlOf(block));
  // OpenCASCADE throws its own exception for a block thinner than its
  // precision; the session sees a failed feature.
  block.FindDimension(u"d0")->value = 1e-9;
  // Touch comes before Regenerate as in the suppression test below; the general error shows the
  // rebuild ran and was refused.
  block.Touch();
  EXPECT_EQ(block.Regenerate(), PRO_TK_GENERAL_ERROR);
  ASSERT_EQ(ProSolidMassPropertyGet(MdlOf(block), nullptr, &after), PRO_TK_NO_ERROR);
  // Exact equality: the old solid is kept as it was, so its volume is the very same number.
  EXPECT_EQ(after.volume, before.volume);
  EXPECT_EQ(SolidSurfaces(MdlOf(block)), surfaces);
}

// A stale surface, a contour of it, an old contour of a surviving surface, any handle after a
// session reset, a foreign pointer and null are all refused with PRO_TK_BAD_INPUTS.
TEST_F(GeomTest, HandlesThatOutliveTheirItemOrModelAreRefused) {
  Model& lumps = BuildTwoLumps(u"lumps");
  // The slot's side faces go when the slot no longer cuts through.
  const auto slot = lumps.Geometry().ItemsOfFeature(lumps.FindFeature(u"SLOT")->id, PRO_ITEM_SURFACE);
  // Guards the front() calls: the slot must have produced surfaces for the test to mean anything.
  ASSERT_FALSE(slot.empty());
  ProSurface gone = nullptr;
  // gone and goneContour are taken while the slot is active, before it is suppressed.
  ASSERT_EQ(ProSurfaceInit(MdlOf(lumps), slot.front(), &gone), PRO_TK_NO_ERROR);
  const ProContour goneContour = Contours(gone).front();
  // kept is the solid's first surface, which the test expects to survive the suppression.
  const ProSurface kept = SolidSurfaces(MdlOf(lumps)).front();
  const ProContour oldContour = Contours(kept).front();
  // Suppressing the slot through its status, then Touch and Regenerate, rebuilds the part without
  // it; that rebuild itself must succeed.
  lumps.FindFeature(u"SLOT")->status = kFeatureSuppressed;
  lumps.Touch();
  ASSERT_EQ(lumps.Regenerate(), PRO_TK_NO_ERROR);
  int id = 0;
  // A stale handle gives PRO_TK_BAD_INPUTS, while looking the same id up afresh gives
  // PRO_TK_E_NOT_FOUND, so the two failures are told apart.
  EXPECT_EQ(ProSurfaceIdGet(gone, &id), PRO_TK_BAD_INPUTS);
  EXPECT_EQ(ProSurfaceInit(MdlOf(lumps), slot.front(), &gone), PRO_TK_E_NOT_FOUND);
  int traversal = 0;
  EXPECT_EQ(ProContourTraversalGet(goneContour, &traversal), PRO_TK_BAD_INPUTS);
  EXPECT_EQ(ProContourTraversalGet(oldContour, &traversal), PRO_TK_BAD_INPUTS) << "the regeneration made new contours";
  EXPECT_EQ(ProSurfaceIdGet(kept, &id), PRO_TK_NO_ERROR) << "a surface that stays keeps its handle";

  // Reset drops the models, so even kept, valid a moment ago, is refused.
  Session::Reset();
  EXPECT_EQ(ProSurfaceIdGet(kept, &id), PRO_TK_BAD_INPUTS) << "the model is gone";
  // A pointer to a local int was never a handle and must be refused instead of read.
  ProSurface foreign = reinterpret_cast<ProSurface>(&id);
  EXPECT_EQ(ProSurfaceIdGet(foreign, &id), PRO_TK_BAD_INPUTS);
  EXPECT_EQ(ProSurfaceIdGet(nullptr, &id), PRO_TK_BAD_INPUTS);
}

}  // namespace
}  // namespace sim
