/*
 * Gathers a TOOLKIT model's items into vectors through its visit calls and boils a list of
 * surfaces down to a TopologyView: faces, surface kinds, edges, vertices and total area. OccView
 * boils an OpenCASCADE shape down to the same view, so a test can compare the two field by field.
 * Every visit wrapper passes the same Collect callback with a local vector as its data. Locate
 * projects a point onto the OpenCASCADE faces behind a ProSurface. OpenStepPart turns a STEP
 * file's root product into a part through ModelBuilder.
 */
#include "GeomTestSupport.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <set>

#include "sim/creo/GeomItems.h"
#include "sim/creo/ImportedFeatureStep.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/SessionStepRules.h"
#include "sim/step/parent/ReadStepFile.h"

namespace sim {
using namespace simstep;
namespace {

// Visit callback shared by every wrapper below: data must point to a std::vector of the same item
// type T. The incoming status is ignored and each item is appended in visit order.
template <class T>
ProError Collect(T item, ProError, void* data) {
  static_cast<std::vector<T>*>(data)->push_back(item);
  return PRO_TK_NO_ERROR;
}

// Sphere and torus both map to PRO_SRF_TORUS, as the header's counting rule says; every other kind
// (Bezier, BSpline, offset and so on) counts as PRO_SRF_BSPLINE.
int TypeOf(const BRepAdaptor_Surface& surface) {
  switch (surface.GetType()) {
    case GeomAbs_Plane: return PRO_SRF_PLANE;
    case GeomAbs_Cylinder: return PRO_SRF_CYLINDER;
    case GeomAbs_Cone: return PRO_SRF_CONE;
    case GeomAbs_Sphere:
    case GeomAbs_Torus: return PRO_SRF_TORUS;
    case GeomAbs_SurfaceOfRevolution: return PRO_SRF_REVOLVED;
    case GeomAbs_SurfaceOfExtrusion: return PRO_SRF_TABULATED_CYLINDER;
    default: return PRO_SRF_BSPLINE;
  }
}

}  // namespace

// The visit status is dropped, so a model with no solid surfaces, where the visit reports not
// found, yields an empty vector.
std::vector<ProSurface> SolidSurfaces(ProMdl model) {
  std::vector<ProSurface> surfaces;
  ProSolidSurfaceVisit(model, Collect<ProSurface>, nullptr, &surfaces);
  return surfaces;
}

std::vector<ProQuilt> Quilts(ProMdl model) {
  std::vector<ProQuilt> quilts;
  ProSolidQuiltVisit(model, Collect<ProQuilt>, nullptr, &quilts);
  return quilts;
}

std::vector<ProSurface> QuiltSurfaces(ProQuilt quilt) {
  std::vector<ProSurface> surfaces;
  ProQuiltSurfaceVisit(quilt, Collect<ProSurface>, nullptr, &surfaces);
  return surfaces;
}

std::vector<ProContour> Contours(ProSurface surface) {
  std::vector<ProContour> contours;
  ProSurfaceContourVisit(surface, Collect<ProContour>, nullptr, &contours);
  return contours;
}

std::vector<ProEdge> ContourEdges(ProSurface surface, ProContour contour) {
  std::vector<ProEdge> edges;
  ProContourEdgeVisit(surface, contour, Collect<ProEdge>, nullptr, &edges);
  return edges;
}

// Deduplicates with a linear search, so an edge bordered by two surfaces is kept once, at its
// first-seen position; the cost is quadratic in the edge count.
std::vector<ProEdge> EdgesOf(const std::vector<ProSurface>& surfaces) {
  std::vector<ProEdge> edges;
  for (ProSurface surface : surfaces)
    for (ProContour contour : Contours(surface))
      for (ProEdge edge : ContourEdges(surface, contour))
        if (std::find(edges.begin(), edges.end(), edge) == edges.end()) edges.push_back(edge);
  return edges;
}

// On failure the id stays 0 and only a non-fatal expectation failure is recorded.
int IdOf(ProSurface surface) {
  int id = 0;
  EXPECT_EQ(ProSurfaceIdGet(surface, &id), PRO_TK_NO_ERROR);
  return id;
}

int IdOf(ProEdge edge) {
  int id = 0;
  EXPECT_EQ(ProEdgeIdGet(edge, &id), PRO_TK_NO_ERROR);
  return id;
}

// Counts one face per outer contour, so a surface cut in two adds two faces and two counts of its
// type. Area, by contrast, is added once per surface.
TopologyView ToolkitView(const std::vector<ProSurface>& surfaces) {
  TopologyView view;
  for (ProSurface surface : surfaces) {
    int type = 0;
    EXPECT_EQ(ProSurfaceTypeGet(surface, &type), PRO_TK_NO_ERROR);
    for (ProContour contour : Contours(surface)) {
      int traversal = 0;
      EXPECT_EQ(ProContourTraversalGet(contour, &traversal), PRO_TK_NO_ERROR);
      // Inner contours bound holes inside a face and do not add a face.
      if (traversal != PRO_CONTOUR_OUTER) continue;
      ++view.faces;
      ++view.surfaceTypes[type];
    }
    double area = 0;
    EXPECT_EQ(ProSurfaceAreaEval(surface, &area), PRO_TK_NO_ERROR);
    view.area += area;
  }
  const std::vector<ProEdge> edges = EdgesOf(surfaces);
  view.edges = static_cast<int>(edges.size());
  // A vertex is the set of edge ends the TOOLKIT lists there; name it by the
  // smallest of them.
  std::set<std::pair<int, int>> vertices;
  // All edge ends that meet at one vertex get the same name, the smallest (edge id, end) pair
  // among them, so the set holds one entry per vertex. For example, (9, start) and (5, end) both
  // resolve to (5, end): 5 < 9 decides before the end value is compared.
  for (ProEdge edge : edges)
    for (int end : {PRO_EDGE_END_START, PRO_EDGE_END_END}) {
      ProEdge* meeting = nullptr;
      int* ends = nullptr;
      ProSurface* around = nullptr;
      EXPECT_EQ(ProEdgeVertexdataGet(edge, end, &meeting, &ends, &around), PRO_TK_NO_ERROR);
      int count = 0;
      // If the size call fails, count stays 0 and only the edge's own end names the vertex.
      ProArraySizeGet(meeting, &count);
      std::pair<int, int> name{IdOf(edge), end};
      bool listsItself = false;
      for (int i = 0; i < count; ++i) {
        name = std::min(name, std::pair{IdOf(meeting[i]), ends[i]});
        listsItself = listsItself || (meeting[i] == edge && ends[i] == end);
      }
      // The name starts from this edge's own end, so it is only consistent if every end appears in
      // its own vertex's list.
      EXPECT_TRUE(listsItself) << "an edge end is listed at its own vertex";
      vertices.insert(name);
      // The caller owns the three arrays the vertex query fills, and they are freed once per edge
      // end.
      ProArrayFree(&meeting);
      ProArrayFree(&ends);
      ProArrayFree(&around);
    }
  view.vertices = static_cast<int>(vertices.size());
  return view;
}

// MapShapes records each shared sub-shape once. Degenerated edges, such as a sphere's pole, are
// skipped, and so are vertices reached only through them.
TopologyView OccView(const TopoDS_Shape& shape) {
  TopologyView view;
  TopTools_IndexedMapOfShape faces, edges, vertices;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  view.faces = faces.Extent();
  // One TOOLKIT type is counted per face, using the same mapping as TypeOf.
  for (int i = 1; i <= faces.Extent(); ++i) ++view.surfaceTypes[TypeOf(BRepAdaptor_Surface(TopoDS::Face(faces(i))))];
  for (int i = 1; i <= edges.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
    if (BRep_Tool::Degenerated(edge)) continue;
    ++view.edges;
    TopExp::MapShapes(edge, TopAbs_VERTEX, vertices);
  }
  view.vertices = vertices.Extent();
  GProp_GProps props;
  // The final true makes OpenCASCADE skip faces that occur more than once in the shape, so a
  // shared face adds its area only once.
  BRepGProp::SurfaceProperties(shape, props, 1e-9, true);
  view.area = props.Mass();
  return view;
}

// Projects onto each face's untrimmed underlying surface and keeps the nearest result; on a tie
// the earlier face wins, because the comparison is strict. If no projection succeeds, distance
// stays INFINITY and outward stays the zero vector.
OnFace Locate(ProSurface surface, const gp_Pnt& point) {
  OnFace best;
  for (const TopoDS_Face& face : surface->faces) {
    const Handle(Geom_Surface) geometry = BRep_Tool::Surface(face);
    GeomAPI_ProjectPointOnSurf projection(point, geometry);
    if (projection.NbPoints() == 0 || projection.LowerDistance() >= best.distance) continue;
    double u, v;
    projection.LowerDistanceParameters(u, v);
    GeomLProp_SLProps props(geometry, u, v, 1, 1e-12);
    best.distance = projection.LowerDistance();
    // Where the normal is undefined, outward is the zero vector.
    best.outward = props.IsNormalDefined() ? gp_Vec(props.Normal()) : gp_Vec();
    // A reversed face has its material on the other side, so its geometric normal is flipped to
    // point outward.
    if (face.Orientation() == TopAbs_REVERSED) best.outward.Reverse();
  }
  return best;
}

// The units come from the document's length unit. Unnamed features are named IMPORTA, IMPORTB and
// so on, and the letter advances only for unnamed ones. For example, the names (empty, "BODY",
// empty) become IMPORTA, BODY, IMPORTB.
Model& OpenStepPart(const std::string& path) {
  const StepDocument document = ReadStepFile(path, SessionStepRules());
  const StepProduct& part = document.products[document.root];
  ModelBuilder builder = ModelBuilder::Part(part.name);
  builder.Units(UnitSystem::ForLengthUnit(document.lengthUnit));
  int n = 0;
  for (const StepFeature& feature : part.features)
    builder.Feature(feature.name.empty() ? u"IMPORT" + std::u16string(1, static_cast<char16_t>(u'A' + n++)) : feature.name,
                    kFeatureProtrusion, ImportedFeatureStep(feature));
  return builder.Build();
}

}  // namespace sim
