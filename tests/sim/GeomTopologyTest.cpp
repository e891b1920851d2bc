// The TOOLKIT's topology calls report what OpenCASCADE finds in the same
// shape, split along the period of its closed faces: surfaces and their
// kinds, edges, vertices, areas, volumes, shells and voids, contours.
#include "GeomTestSupport.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>

#include <functional>
#include <set>

#include "sim/creo/GeomModel.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/GeomPresentation.h"
#include "sim/creo/SampleBracket.h"
#include "sim/creo/SampleParts.h"
#include "tests/common/StepTranslators.h"

namespace sim {
namespace {

// Volume is integrated by OpenCASCADE to a precision of 1e-9; it serves as the oracle for the
// TOOLKIT's mass property.
double Volume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props, 1e-9, true);
  return props.Mass();
}

// xstep.cascade.unit is a process-wide setting: INCH is in force only while the file is read and
// transferred, then MM is restored for later readers.
TopoDS_Shape SolidsOfStepFile(const std::string& path) {
  InitStepTranslators();
  Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
  STEPControl_Reader reader;
  reader.ReadFile(path.c_str());
  reader.TransferRoots();
  Interface_Static::SetCVal("xstep.cascade.unit", "MM");
  TopoDS_Compound solids;
  BRep_Builder builder;
  builder.MakeCompound(solids);
  // Only solids go into the compound, so any shells or wires the file holds are left out of the
  // oracle.
  for (TopExp_Explorer it(reader.OneShape(), TopAbs_SOLID); it.More(); it.Next()) builder.Add(solids, it.Current());
  return solids;
}

// Each case builds a part through the session and the same solid directly in OpenCASCADE, then
// compares counts, kinds, area and volume.
TEST_F(GeomTest, SurfacesEdgesVerticesAreasAndVolumeMatchOpenCascade) {
  struct Case {
    const char* name;
    std::function<Model&()> build;
    // OpenCASCADE's own making or reading of the same solid.
    std::function<TopoDS_Shape(Model&)> oracle;
  };
  // The oracle receives the built model so that the bracket case can take the model's own solid
  // state as its reference.
  const Case cases[] = {
      {"cylinder", []() -> Model& { return BuildCylinderPart(u"pin", 5, 20); },
       [](Model&) { return BRepPrimAPI_MakeCylinder(5, 20).Shape(); }},
      {"plate with holes", []() -> Model& { return BuildPlateWithHoles(u"plate", 3); },
       [](Model&) {
         TopoDS_Shape plate = BRepPrimAPI_MakeBox(30, 30, 5).Shape();
         for (gp_Pnt at : {gp_Pnt(10, 10, -1), gp_Pnt(20, 10, -1), gp_Pnt(10, 20, -1)})
           plate = BRepAlgoAPI_Cut(plate, BRepPrimAPI_MakeCylinder(gp_Ax2(at, gp::DZ()), 2, 7).Shape()).Shape();
         return plate;
       }},
      {"hollow block", []() -> Model& { return BuildHollowBlock(u"hollow"); },
       [](Model&) {
         // A radius-8 sphere centred in the 30 cube stays inside it, which leaves a closed void.
         return BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(30, 30, 30).Shape(), BRepPrimAPI_MakeSphere(gp_Pnt(15, 15, 15), 8).Shape())
             .Shape();
       }},
      {"two lumps", []() -> Model& { return BuildTwoLumps(u"lumps"); },
       [](Model&) {
         // The cutter spans x 20 to 30 and overshoots y and z by 1 on each side, splitting the
         // block into lumps at x 0 to 20 and x 30 to 50.
         return BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(50, 20, 10).Shape(),
                                BRepPrimAPI_MakeBox(gp_Pnt(20, -1, -1), 10, 22, 12).Shape())
             .Shape();
       }},
      {"STEP part", []() -> Model& { return OpenStepPart(DataFile("part-two-bodies-inch.step")); },
       [](Model&) { return SolidsOfStepFile(DataFile("part-two-bodies-inch.step")); }},
      {"bracket", []() -> Model& { return BuildBracket(); },
       [](Model& model) { return model.Geometry().State().solid; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resetting the session per case lets every build start fresh, even when two cases use the
    // same part name.
    Session::Reset();
    Model& model = c.build();
    const TopoDS_Shape oracle = c.oracle(model);
    const TopologyView ours = ToolkitView(SolidSurfaces(MdlOf(model)));
    // Closed faces are split along their period first; this matches the TOOLKIT, where a
    // cylinder's side, for instance, counts as two faces.
    const TopologyView theirs = OccView(SplitClosedFaces(oracle));
    EXPECT_EQ(ours.faces, theirs.faces);
    EXPECT_EQ(ours.surfaceTypes, theirs.surfaceTypes);
    EXPECT_EQ(ours.edges, theirs.edges);
    EXPECT_EQ(ours.vertices, theirs.vertices);
    // Areas and volumes must agree to a relative tolerance of 1e-9.
    EXPECT_NEAR(ours.area, theirs.area, 1e-9 * theirs.area);
    ProMassProperty mass;
    ASSERT_EQ(ProSolidMassPropertyGet(MdlOf(model), nullptr, &mass), PRO_TK_NO_ERROR);
    EXPECT_NEAR(mass.volume, Volume(oracle), 1e-9 * Volume(oracle));
    EXPECT_NEAR(mass.surfaceArea, theirs.area, 1e-9 * theirs.area);
  }
}

// count() on the map is 0 or 1, so each listed kind must occur on at least one face. The bracket
// also carries exactly one quilt, made of a single BSpline surface.
TEST_F(GeomTest, TheBracketHasEverySurfaceKindAPartTransferMeets) {
  Model& bracket = BuildBracket();
  const TopologyView view = ToolkitView(SolidSurfaces(MdlOf(bracket)));
  for (int type : {PRO_SRF_PLANE, PRO_SRF_CYLINDER, PRO_SRF_CONE, PRO_SRF_TORUS})
    EXPECT_GT(view.surfaceTypes.count(type), 0u) << type;
  const auto quilts = Quilts(MdlOf(bracket));
  ASSERT_EQ(quilts.size(), 1u);
  const auto skin = QuiltSurfaces(quilts.front());
  ASSERT_EQ(skin.size(), 1u);
  int type = 0;
  ProSurfaceTypeGet(skin.front(), &type);
  EXPECT_EQ(type, PRO_SRF_BSPLINE);
}

// The hollow block has an outer shell of the 6 box faces and a void shell of the sphere's two
// halves, giving 8 face entries. Each entry pairs a surface id with one of that surface's outer
// contours.
TEST_F(GeomTest, ShellsAndVoidsNameEachFaceWithTheOuterContourThroughWhichItBelongs) {
  Model& hollow = BuildHollowBlock(u"hollow");
  ProShellinfo* shells = nullptr;
  ProShellface* faces = nullptr;
  ASSERT_EQ(ProSldsurfaceShellsAndVoidsFind(MdlOf(hollow), &shells, &faces), PRO_TK_NO_ERROR);
  int shellCount = 0, faceCount = 0;
  ProArraySizeGet(shells, &shellCount);
  ProArraySizeGet(faces, &faceCount);
  ASSERT_EQ(shellCount, 2);
  EXPECT_EQ(shells[0].shellType, PRO_SHELL_OUTER);
  EXPECT_EQ(shells[0].faceCount, 6);
  EXPECT_EQ(shells[1].shellType, PRO_SHELL_VOID);
  EXPECT_EQ(shells[1].faceCount, 2) << "the sphere's two halves";
  EXPECT_EQ(faceCount, 8);
  for (int f = 0; f < faceCount; ++f) {
    ProSurface surface = nullptr;
    ASSERT_EQ(ProSurfaceInit(MdlOf(hollow), faces[f].surfaceId, &surface), PRO_TK_NO_ERROR);
    int traversal = 0;
    ASSERT_EQ(ProContourTraversalGet(faces[f].contour, &traversal), PRO_TK_NO_ERROR);
    EXPECT_EQ(traversal, PRO_CONTOUR_OUTER);
    // Visiting the contour on the named surface yields edges only if the contour belongs to that
    // surface.
    EXPECT_FALSE(ContourEdges(surface, faces[f].contour).empty()) << "the contour is the surface's";
  }
  ProArrayFree(&shells);
  ProArrayFree(&faces);
  ProSurface** volumes = nullptr;
  // volumes is an array of arrays: each inner surface array is freed before the outer one.
  ASSERT_EQ(ProSldsurfaceVolumesFind(MdlOf(hollow), &volumes), PRO_TK_NO_ERROR);
  int volumeCount = 0, surfaceCount = 0;
  ProArraySizeGet(volumes, &volumeCount);
  ASSERT_EQ(volumeCount, 1);
  ProArraySizeGet(volumes[0], &surfaceCount);
  EXPECT_EQ(surfaceCount, 8);
  ProArrayFree(&volumes[0]);
  ProArrayFree(&volumes);

  // Two lumps of one block: a surface cut in two has an outer contour in each.
  Model& lumps = BuildTwoLumps(u"lumps");
  ASSERT_EQ(ProSldsurfaceShellsAndVoidsFind(MdlOf(lumps), &shells, &faces), PRO_TK_NO_ERROR);
  ProArraySizeGet(shells, &shellCount);
  ASSERT_EQ(shellCount, 2);
  // Both shells of the lumps are outer shells, since neither lump encloses a void.
  EXPECT_EQ(shells[1].shellType, PRO_SHELL_OUTER);
  std::map<int, std::set<ProContour>> contoursBySurface;
  // A surface that spans both lumps collects one outer contour from each, which leaves two entries
  // in its set.
  for (int s = 0; s < shellCount; ++s)
    for (int f = shells[s].firstFace; f < shells[s].firstFace + shells[s].faceCount; ++f)
      contoursBySurface[faces[f].surfaceId].insert(faces[f].contour);
  int inBoth = 0;
  // A true comparison adds 1.
  for (const auto& [id, contours] : contoursBySurface) inBoth += contours.size() == 2;
  EXPECT_EQ(inBoth, 4) << "top, bottom, front and back";
  ProArrayFree(&shells);
  ProArrayFree(&faces);
  ASSERT_EQ(ProSldsurfaceVolumesFind(MdlOf(lumps), &volumes), PRO_TK_NO_ERROR);
  ProArraySizeGet(volumes, &volumeCount);
  EXPECT_EQ(volumeCount, 2);
  for (int v = 0; v < volumeCount; ++v) ProArrayFree(&volumes[v]);
  ProArrayFree(&volumes);

  // A quilt-only part has no solid, so both shell and volume queries report not found.
  Model& sheets = BuildQuiltPart(u"sheets");
  EXPECT_EQ(ProSldsurfaceShellsAndVoidsFind(MdlOf(sheets), &shells, &faces), PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(ProSldsurfaceVolumesFind(MdlOf(sheets), &volumes), PRO_TK_E_NOT_FOUND);
}

// Every surface of the plate must have exactly one outer contour. Only the top and bottom have
// three inner contours, one per hole.
TEST_F(GeomTest, ContoursKnowTheirContainerAndRunEachEdgeAgainstItsNeighbour) {
  Model& plate = BuildPlateWithHoles(u"plate", 3);
  const auto surfaces = SolidSurfaces(MdlOf(plate));
  int withHoles = 0;
  for (ProSurface surface : surfaces) {
    const auto contours = Contours(surface);
    std::vector<ProContour> outer, inner;
    for (ProContour contour : contours) {
      int traversal = 0;
      ProContourTraversalGet(contour, &traversal);
      (traversal == PRO_CONTOUR_OUTER ? outer : inner).push_back(contour);
      // The same contour is visited twice and must give the same edge sequence both times.
      EXPECT_EQ(ContourEdges(surface, contour), ContourEdges(surface, contour)) << "a repeatable edge order";
    }
    ASSERT_EQ(outer.size(), 1u);
    ProContour container = nullptr;
    // An outer contour has no containing contour, while each hole's container is its surface's
    // single outer contour.
    EXPECT_EQ(ProContainingContourFind(MdlOf(plate), outer.front(), &container), PRO_TK_E_NOT_FOUND);
    for (ProContour hole : inner) {
      ASSERT_EQ(ProContainingContourFind(MdlOf(plate), hole, &container), PRO_TK_NO_ERROR);
      EXPECT_EQ(container, outer.front());
    }
    withHoles += inner.size() == 3;
  }
  EXPECT_EQ(withHoles, 2) << "top and bottom";

  // In a closed solid each edge borders two surfaces, whose contours run it
  // in opposite directions.
  std::map<ProEdge, std::vector<int>> directions;
  // One direction is recorded per (edge, surface) occurrence. Each edge must show up exactly
  // twice, with opposite signs.
  for (ProSurface surface : surfaces)
    for (ProContour contour : Contours(surface))
      for (ProEdge edge : ContourEdges(surface, contour)) {
        int direction = 0;
        ASSERT_EQ(ProEdgeDirGet(edge, surface, &direction), PRO_TK_NO_ERROR);
        directions[edge].push_back(direction);
      }
  for (const auto& [edge, both] : directions) {
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], -both[1]);
  }
}

TEST_F(GeomTest, QuiltsDatumCurvesPointsAndCoordinateSystems) {
  Model& sheets = BuildQuiltPart(u"sheets");
  const auto quilts = Quilts(MdlOf(sheets));
  ASSERT_EQ(quilts.size(), 2u);
  EXPECT_EQ(QuiltSurfaces(quilts[0]).size(), 2u);
  EXPECT_EQ(QuiltSurfaces(quilts[1]).size(), 1u);
  // Two rectangles have 4 + 4 edges, and EdgesOf counts their shared edge once, giving 7.
  EXPECT_EQ(ToolkitView(QuiltSurfaces(quilts[0])).edges, 7) << "two rectangles sharing an edge";
  std::vector<ProSurface> none;
  // With no solid surfaces, the visit reports not found, and the callback's behaviour does not
  // matter.
  EXPECT_EQ(ProSolidSurfaceVisit(MdlOf(sheets), [](ProSurface, ProError, void*) { return PRO_TK_NO_ERROR; }, nullptr,
                                 &none),
            PRO_TK_E_NOT_FOUND);

  // EDGE_TRACE owns one composite curve made of two lines. At parameters 0 and 1 it runs from x =
  // 0 to x = 100 and ends at z = 10.
  Model& bracket = BuildBracket();
  const Feature* trace = bracket.FindFeature(u"EDGE_TRACE");
  const auto curves = bracket.Geometry().ItemsOfFeature(trace->id, PRO_ITEM_CURVE);
  ASSERT_EQ(curves.size(), 1u);
  ProCurve composite = nullptr;
  ASSERT_EQ(ProCurveInit(MdlOf(bracket), curves.front(), &composite), PRO_TK_NO_ERROR);
  int type = 0;
  ProCurveTypeGet(composite, &type);
  EXPECT_EQ(type, PRO_CURVE_COMPOSITE);
  struct Seen {
    std::vector<int> types;
  } seen;
  ASSERT_EQ(ProCurveCompVisit(
                composite,
                [](ProCurve, ProCurve component, int, bool, ProError, void* data) {
                  int t = 0;
                  ProCurveTypeGet(component, &t);
                  static_cast<Seen*>(data)->types.push_back(t);
                  return PRO_TK_NO_ERROR;
                },
                nullptr, &seen),
            PRO_TK_NO_ERROR);
  EXPECT_EQ(seen.types, (std::vector<int>{PRO_CURVE_LINE, PRO_CURVE_LINE}));
  ProVector start, end;
  ProCurveXyzdataEval(composite, 0, start, nullptr, nullptr);
  ProCurveXyzdataEval(composite, 1, end, nullptr, nullptr);
  EXPECT_NEAR(start[0], 0, 1e-9);
  EXPECT_NEAR(end[0], 100, 1e-9);
  EXPECT_NEAR(end[2], 10, 1e-9);

  const auto circles = bracket.Geometry().ItemsOfFeature(bracket.FindFeature(u"BOLT_CIRCLE")->id, PRO_ITEM_CURVE);
  ProCurve circle = nullptr;
  ASSERT_EQ(ProCurveInit(MdlOf(bracket), circles.front(), &circle), PRO_TK_NO_ERROR);
  ProCurveTypeGet(circle, &type);
  EXPECT_EQ(type, PRO_CURVE_CIRCLE);
  ProCurveXyzdataEval(circle, 0, start, nullptr, nullptr);
  ProCurveXyzdataEval(circle, 1, end, nullptr, nullptr);
  // The endpoints are compared exactly, not within a tolerance.
  EXPECT_TRUE(start[0] == end[0] && start[1] == end[1] && start[2] == end[2]) << "a closed curve ends exactly at its start";

  // The PNT feature owns two points; the second, PNT1, must sit exactly at (75, 30, 30).
  const auto points = bracket.Geometry().ItemsOfFeature(bracket.FindFeature(u"PNT")->id, PRO_ITEM_POINT);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(bracket.ItemName(points[1]), u"PNT1");
  ProPoint point = nullptr;
  ASSERT_EQ(ProPointInit(MdlOf(bracket), points[1], &point), PRO_TK_NO_ERROR);
  ProVector xyz;
  ASSERT_EQ(ProPointCoordGet(point, xyz), PRO_TK_NO_ERROR);
  EXPECT_EQ((std::vector<double>{xyz[0], xyz[1], xyz[2]}), (std::vector<double>{75, 30, 30}));

  // The lambdas cannot capture, so the owning model travels in the visit data along with the
  // collected frames.
  struct Frames {
    ProMdl owner;
    std::vector<std::pair<std::u16string, ProCsysdata>> found;
  } frames{MdlOf(bracket), {}};
  ASSERT_EQ(ProSolidCsysVisit(
                MdlOf(bracket),
                [](ProCsys csys, ProError, void* data) {
                  auto* f = static_cast<Frames*>(data);
                  ProGeomitem item;
                  ProGeomitemdata* record = nullptr;
                  // A failed conversion or data fetch returns an error from the callback, so the
                  // visit does not report success.
                  if (ProCsysToGeomitem(f->owner, csys, &item) || ProCsysDataGet(&item, &record)) return PRO_TK_GENERAL_ERROR;
                  f->found.emplace_back(ModelOf(f->owner)->ItemName(item.id), *record->csys);
                  // The coordinate-system data is copied into found before its record is freed.
                  ProGeomitemdataFree(&record);
                  return PRO_TK_NO_ERROR;
                },
                nullptr, &frames),
            PRO_TK_NO_ERROR);
  // The frames come in visit order, DEFAULT then CS1. CS1's x along +y and y along -x are
  // consistent with a quarter turn about z; its origin lies at z = 30.
  ASSERT_EQ(frames.found.size(), 2u);
  EXPECT_EQ(frames.found[0].first, u"DEFAULT");
  EXPECT_EQ(frames.found[1].first, u"CS1");
  const ProCsysdata& cs1 = frames.found[1].second;
  EXPECT_NEAR(cs1.xVector[1], 1, 1e-12) << "CS1's x axis runs along y";
  EXPECT_NEAR(cs1.yVector[0], -1, 1e-12);
  EXPECT_NEAR(cs1.origin[2], 30, 1e-12);
}

}  // namespace
}  // namespace sim
