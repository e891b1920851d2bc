// The session presents OpenCASCADE shapes as the CAD program's topology:
// closed faces split in two, no seam or degenerate edges, contours that run
// round their face, every edge end listed at its vertex, ids kept across a
// regeneration for every item that still exists.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "creo/Curves.h"
#include "creo/Surfaces.h"
#include "sim/creo/GeomBuild.h"
#include "sim/creo/GeomBuildState.h"
#include "sim/creo/GeomHandles.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/FeatureHole.h"
#include "sim/creo/FeatureRound.h"
#include "sim/creo/FeatureSolid.h"

namespace sim {
namespace {

struct Feature {
  int id;
  GeomStep step;
};

class Built {
 public:
  Built() : model([this] { return ++counter; }) {}

  void Regenerate(const std::vector<Feature>& features, const std::map<std::string, double>& values = {}) {
    GeomBuild build;
    const GeomValueLookup lookup = [&](std::string_view name) {
      auto it = values.find(std::string(name));
      return it == values.end() ? NAN : it->second;
    };
    for (const auto& feature : features) {
      build.BeginFeature(feature.id);
      feature.step(build, lookup);
    }
    model.Adopt(std::move(build));
  }
  const GeomModelState& state() const { return model.State(); }

  int counter = 100;
  GeomModel model;
};

double Volume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return props.Mass();
}

std::multiset<int> TypesOf(const GeomModelState& state) {
  std::multiset<int> types;
  for (auto* surface : state.solidSurfaces) types.insert(surface->form.Type());
  return types;
}

TEST(GeomPresentation, ClosedFacesAreSplitAndNoSeamOrDegenerateEdgeRemains) {
  struct Case {
    const char* name;
    GeomStep step;
    size_t surfaces, edges, vertices;
    std::multiset<int> types;
  };
  const Case cases[] = {
      {"cylinder", FeatureCylinder({.base = {0, 0, 0}, .radius = 5.0, .height = 10.0}), 4, 6, 4,
       {PRO_SRF_PLANE, PRO_SRF_PLANE, PRO_SRF_CYLINDER, PRO_SRF_CYLINDER}},
      {"sphere", FeatureSphere({.centre = {1, 2, 3}, .radius = 4.0}), 2, 2, 2, {PRO_SRF_TORUS, PRO_SRF_TORUS}},
      {"ring", FeatureRevolve({.profile = {{8, 0, -1}, {10, 0, -1}, {10, 0, 1}, {8, 0, 1}}, .axisOrigin = {0, 0, 0}}), 6, 12,
       8, {PRO_SRF_PLANE, PRO_SRF_PLANE, PRO_SRF_CYLINDER, PRO_SRF_CYLINDER, PRO_SRF_CYLINDER, PRO_SRF_CYLINDER}},
      {"cone", FeatureRevolve({.profile = {{0, 0, 0}, {5, 0, 0}, {0, 0, 10}}, .axisOrigin = {0, 0, 0}}), 3, 4, 3,
       {PRO_SRF_PLANE, PRO_SRF_CONE, PRO_SRF_CONE}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Built built;
    built.Regenerate({{1, c.step}});
    const auto& state = built.state();
    EXPECT_EQ(state.solidSurfaces.size(), c.surfaces);
    EXPECT_EQ(state.edges.size(), c.edges);
    EXPECT_EQ(state.vertexEnds.Extent(), static_cast<int>(c.vertices));
    EXPECT_EQ(TypesOf(state), c.types);
    for (auto* edge : state.edges) {
      EXPECT_FALSE(BRep_Tool::Degenerated(edge->edge));
      ASSERT_EQ(edge->surfaces.size(), 2u) << "every edge of a solid borders two surfaces";
      EXPECT_NE(edge->surfaces[0], edge->surfaces[1]) << "no seam edge";
    }
    EXPECT_NEAR(Volume(state.solid), Volume(built.state().solid), 1e-9);
  }
}

TEST(GeomPresentation, ContoursRunRoundTheirFaceAndListEveryEdgeOnce) {
  Built built;
  built.Regenerate({{1, FeatureBox({.corner = {0, 0, 0}, .length = 40.0, .width = 20.0, .height = 10.0})},
                    {2, FeatureHole({.entry = {10, 10, 10}, .diameter = 6.0, .depth = 10.0})},
                    {3, FeatureHole({.entry = {30, 10, 10}, .diameter = 6.0, .depth = 10.0})}});
  const auto& state = built.state();
  ASSERT_EQ(state.solidSurfaces.size(), 10u);
  std::map<ProEdgeObject*, int> uses;
  for (auto* surface : state.solidSurfaces) {
    for (auto* contour : surface->contours) {
      ASSERT_FALSE(contour->edges.empty());
      // Consecutive edges meet: each use ends where the next begins.
      for (size_t k = 0; k < contour->edges.size(); ++k) {
        const auto& use = contour->edges[k];
        const auto& next = contour->edges[(k + 1) % contour->edges.size()];
        const gp_Pnt end = use.edge->form.Point(use.direction > 0 ? 1.0 : 0.0);
        const gp_Pnt start = next.edge->form.Point(next.direction > 0 ? 0.0 : 1.0);
        EXPECT_LT(end.Distance(start), 1e-7);
        ++uses[use.edge];
      }
      if (surface->form.Type() != PRO_SRF_PLANE) continue;
      // A plane's outer contour runs counter-clockwise seen from outside the
      // material, an inner one clockwise.
      gp_Vec area;
      for (const auto& use : contour->edges)
        for (int i = 0; i < 8; ++i) {
          const double t0 = i / 8.0, t1 = (i + 1) / 8.0;
          const gp_Pnt a = use.edge->form.Point(use.direction > 0 ? t0 : 1 - t0);
          const gp_Pnt b = use.edge->form.Point(use.direction > 0 ? t1 : 1 - t1);
          area += gp_Vec(a.XYZ()).Crossed(gp_Vec(b.XYZ()));
        }
      gp_Vec normal;
      ASSERT_TRUE(surface->form.Normal(surface->form.UvMin()[0], surface->form.UvMin()[1], normal));
      normal *= surface->form.Orientation();
      EXPECT_EQ(area.Dot(normal) > 0, contour->traversal == PRO_CONTOUR_OUTER);
    }
  }
  for (auto* edge : state.edges) EXPECT_EQ(uses[edge], 2) << "each edge is used once by each of its two surfaces";
  int inner = 0;
  for (auto* surface : state.solidSurfaces)
    for (auto* contour : surface->contours)
      if (contour->traversal == PRO_CONTOUR_INNER) {
        ++inner;
        ASSERT_NE(contour->container, nullptr);
        EXPECT_EQ(contour->container->traversal, PRO_CONTOUR_OUTER);
        EXPECT_EQ(contour->container->surface, surface);
      }
  EXPECT_EQ(inner, 4) << "two holes through top and bottom";
}

TEST(GeomPresentation, EveryEdgeEndIsListedAtItsVertex) {
  Built built;
  built.Regenerate({{1, FeatureBox({.corner = {0, 0, 0}, .length = 4.0, .width = 3.0, .height = 2.0})},
                    {2, FeatureCylinder({.base = {2, 1.5, 2}, .radius = 1.0, .height = 3.0})}});
  const auto& state = built.state();
  int ends = 0;
  for (GeomVertexEnds::Iterator it(state.vertexEnds); it.More(); it.Next()) {
    const gp_Pnt at = BRep_Tool::Pnt(TopoDS::Vertex(it.Key()));
    for (const auto& end : it.Value()) {
      const gp_Pnt p = end.edge->form.Point(end.end == PRO_EDGE_END_START ? 0.0 : 1.0);
      EXPECT_LT(p.Distance(at), 1e-7);
      ++ends;
    }
    EXPECT_GE(it.Value().size(), 2u);
  }
  EXPECT_EQ(ends, 2 * static_cast<int>(state.edges.size()));
}

TEST(GeomPresentation, IdsSurviveARegenerationThatKeepsTheTopology) {
  const std::vector<Feature> features = {
      {1, FeatureBox({.corner = {0, 0, 0}, .length = "d0", .width = 20.0, .height = 10.0})},
      {2, FeatureHole({.entry = {"d1", 10, 10}, .diameter = 6.0, .depth = 10.0})}};
  Built built;
  built.Regenerate(features, {{"d0", 40}, {"d1", 10}});
  const auto& state = built.state();
  std::vector<int> surfaces, edges;
  std::map<int, std::pair<std::set<int>, gp_Pnt>> edgeWhere;
  for (auto* s : state.solidSurfaces) surfaces.push_back(s->id);
  for (auto* e : state.edges) {
    edges.push_back(e->id);
    for (auto* s : e->surfaces) edgeWhere[e->id].first.insert(s->id);
    edgeWhere[e->id].second = e->form.Point(0.5);
  }
  auto* kept = state.solidSurfaces.front();
  ProContourObject* const oldContour = kept->contours.front();
  const double before = Volume(state.solid);

  built.Regenerate(features, {{"d0", 50}, {"d1", 12}});
  std::vector<int> surfacesAfter, edgesAfter;
  for (auto* s : state.solidSurfaces) surfacesAfter.push_back(s->id);
  for (auto* e : state.edges) {
    edgesAfter.push_back(e->id);
    // The same edge: between the same surfaces, and moved only by the
    // longer block (10 in x, its middle 5) or the shifted hole (2 in x).
    std::set<int> around;
    for (auto* s : e->surfaces) around.insert(s->id);
    EXPECT_EQ(around, edgeWhere[e->id].first);
    const gp_Vec moved(edgeWhere[e->id].second, e->form.Point(0.5));
    const double dx = moved.X();
    EXPECT_TRUE(std::abs(moved.Y()) + std::abs(moved.Z()) < 1e-9 &&
                (std::abs(dx) < 1e-9 || std::abs(dx - 10) < 1e-9 || std::abs(dx - 5) < 1e-9 || std::abs(dx - 2) < 1e-9))
        << "edge " << e->id << " moved by " << dx << ", " << moved.Y() << ", " << moved.Z();
  }
  EXPECT_EQ(surfacesAfter, surfaces);
  EXPECT_EQ(edgesAfter, edges);
  EXPECT_EQ(state.Surface(kept->id), kept) << "a kept surface keeps its handle";
  EXPECT_EQ(Live(oldContour), nullptr) << "its contours are new";
  for (ProContourObject* contour : kept->contours) EXPECT_EQ(Live(contour), contour);
  EXPECT_NEAR(Volume(state.solid) - before, 10.0 * 20.0 * 10.0, 1e-6);

  // Every id is distinct and drawn from the model's counter.
  std::set<int> all(surfaces.begin(), surfaces.end());
  all.insert(edges.begin(), edges.end());
  EXPECT_EQ(all.size(), surfaces.size() + edges.size());
  EXPECT_EQ(built.counter, 100 + static_cast<int>(all.size()));
}

TEST(GeomPresentation, ACutThatSplitsAFaceLeavesOneSurfaceWithTwoOuterContours) {
  Built built;
  built.Regenerate({{1, FeatureBox({.corner = {0, 0, 0}, .length = 30.0, .width = 10.0, .height = 10.0})},
                    {2, FeatureBox({.corner = {10, -1, 5}, .length = 10.0, .width = 12.0, .height = 6.0, .cut = true})}});
  int withTwo = 0;
  for (auto* surface : built.state().solidSurfaces) {
    int outer = 0;
    for (auto* contour : surface->contours) outer += contour->traversal == PRO_CONTOUR_OUTER;
    if (outer == 2) {
      ++withTwo;
      EXPECT_EQ(surface->faces.size(), 2u);
    }
  }
  EXPECT_EQ(withTwo, 1) << "the top face, cut in two by the slot";
}

// Cuts in a row are made in one operation; each feature still owns the
// surfaces its own tool made, also where tools overlap and where a round
// between them needs the solid as cut so far. A bore cut open across its
// seam still leaves no edge with one surface on both sides.
TEST(GeomPresentation, CutsMadeTogetherLeaveEachFeatureItsOwnSurfaces) {
  Built built;
  built.Regenerate({{1, FeatureBox({.corner = {0, 0, 0}, .length = 40.0, .width = 20.0, .height = 10.0})},
                    {2, FeatureHole({.entry = {10, 10, 10}, .diameter = 6.0, .depth = 10.0})},
                    {3, FeatureHole({.entry = {14, 10, 10}, .diameter = 6.0, .depth = 10.0})},
                    {4, FeatureBox({.corner = {25, -1, 6}, .length = 5.0, .width = 22.0, .height = 5.0, .cut = true})},
                    {5, FeatureRound({.radius = 2.0, .near = {{40, 0, 5}}})},
                    {6, FeatureHole({.entry = {35, 10, 10}, .diameter = 4.0, .depth = 10.0})}});

  std::map<int, std::multiset<int>> typesOf;
  for (auto* surface : built.state().solidSurfaces) typesOf[surface->feature].insert(surface->form.Type());
  const std::multiset<int> halves = {PRO_SRF_CYLINDER, PRO_SRF_CYLINDER};
  const std::multiset<int> one = {PRO_SRF_CYLINDER};
  EXPECT_EQ(typesOf[1], (std::multiset<int>{PRO_SRF_PLANE, PRO_SRF_PLANE, PRO_SRF_PLANE, PRO_SRF_PLANE, PRO_SRF_PLANE,
                                             PRO_SRF_PLANE}))
      << "the box, its top cut by the slot into two pieces of one surface";
  // Of the two overlapping bores, the first keeps an arc across the start of
  // its period: two surfaces that meet where the seam was; the second's arc
  // lies within its period: one surface.
  EXPECT_EQ(typesOf[2], halves);
  EXPECT_EQ(typesOf[3], one);
  EXPECT_EQ(typesOf[4], (std::multiset<int>{PRO_SRF_PLANE, PRO_SRF_PLANE, PRO_SRF_PLANE}));
  EXPECT_EQ(typesOf[5], (std::multiset<int>{PRO_SRF_CYLINDER}));
  EXPECT_EQ(typesOf[6], halves);
  EXPECT_EQ(typesOf.size(), 6u) << "no surface without its feature";
  for (auto* edge : built.state().edges) {
    ASSERT_EQ(edge->surfaces.size(), 2u);
    EXPECT_NE(edge->surfaces[0], edge->surfaces[1]) << "no seam edge";
  }

  // The volume is what OpenCASCADE leaves after the same cuts one by one,
  // less the round's corner (a square less a quarter circle, 4 - pi, along
  // the 10 high edge).
  TopoDS_Shape solid = BRepPrimAPI_MakeBox(40, 20, 10).Shape();
  for (const auto& [x, r] : {std::pair{10.0, 3.0}, {14.0, 3.0}, {35.0, 2.0}})
    solid = BRepAlgoAPI_Cut(solid, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, 10, -1), gp::DZ()), r, 12).Shape()).Shape();
  solid = BRepAlgoAPI_Cut(solid, BRepPrimAPI_MakeBox(gp_Pnt(25, -1, 6), 5, 22, 5).Shape()).Shape();
  EXPECT_NEAR(Volume(built.state().solid), Volume(solid) - (4 - M_PI) * 10, 1e-6);
}

// A plane of a solid as a test names it, whatever its id and its place in
// the model's order: the feature that made it, how many faces it has, its
// normal (turned so that its first coordinate that is not 0 is positive),
// its offset along that normal, and its box.
struct PlaneOfSolid {
  int feature = 0;
  std::size_t faces = 0;
  gp_XYZ normal;
  double offset = 0;
  gp_XYZ min, max;

  static PlaneOfSolid Of(const ProSurfaceObject& surface) {
    const gp_Ax3 frame = surface.form.Frame();
    gp_Dir n = frame.Direction();
    if (n.X() + n.Y() * 1e-3 + n.Z() * 1e-6 < 0) n.Reverse();
    return {surface.feature, surface.faces.size(), n.XYZ(), frame.Location().XYZ().Dot(n.XYZ()),
            surface.form.XyzMin().XYZ(), surface.form.XyzMax().XYZ()};
  }
  bool Matches(const PlaneOfSolid& other) const {
    constexpr double kTolerance = 1e-6;
    return feature == other.feature && faces == other.faces && (normal - other.normal).Modulus() < kTolerance &&
           std::abs(offset - other.offset) < kTolerance && (min - other.min).Modulus() < kTolerance &&
           (max - other.max).Modulus() < kTolerance;
  }
};

std::ostream& operator<<(std::ostream& out, const PlaneOfSolid& plane) {
  // No "-0".
  const auto xyz = [&](const gp_XYZ& p) { out << "{" << p.X() + 0.0 << ", " << p.Y() + 0.0 << ", " << p.Z() + 0.0 << "}"; };
  out << "{" << plane.feature << ", " << plane.faces << ", ";
  xyz(plane.normal);
  out << ", " << plane.offset << ", ";
  xyz(plane.min);
  out << ", ";
  xyz(plane.max);
  return out << "}";
}

// Where a surface lies, apart from its id: a plane by its equation, any
// other surface by its feature, kind and box.
std::string WhereIs(const ProSurfaceObject& surface) {
  char text[200];
  if (surface.form.Type() == PRO_SRF_PLANE) {
    const PlaneOfSolid plane = PlaneOfSolid::Of(surface);
    const auto round = [](double x) { return std::round(x * 1e6) / 1e6 + 0.0; };  // no "-0"
    std::snprintf(text, sizeof text, "%d plane %.6f %.6f %.6f %.6f", surface.feature, round(plane.normal.X()),
                  round(plane.normal.Y()), round(plane.normal.Z()), round(plane.offset));
  } else {
    const gp_Pnt& a = surface.form.XyzMin();
    const gp_Pnt& b = surface.form.XyzMax();
    std::snprintf(text, sizeof text, "%d type %d %.4f %.4f %.4f %.4f %.4f %.4f", surface.feature, surface.form.Type(),
                  a.X(), a.Y(), a.Z(), b.X(), b.Y(), b.Z());
  }
  return text;
}

std::set<int> Around(const ProEdgeObject& edge) {
  std::set<int> ids;
  for (auto* s : edge.surfaces) ids.insert(s->id);
  return ids;
}

// The CAD program keeps an item's id while the item exists, whatever changed
// around it: a slot whose floor drops through the plate loses its floor and
// its edges there, and the plate's bottom gains a notch; every other surface
// and edge keeps its id, also those of the slot itself, of a round and of a
// bore made after it, and what is new takes new ids from the counter.
TEST(GeomPresentation, IdsFollowTheirItemsWhenARegenerationChangesTheTopology) {
  const std::vector<Feature> features = {
      {1, FeatureBox({.corner = {0, 0, 0}, .length = 40.0, .width = 20.0, .height = 10.0})},
      {2, FeatureBox({.corner = {15, -1, "d1"}, .length = 10.0, .width = 22.0, .height = 20.0, .cut = true})},
      {3, FeatureRound({.radius = 2.0, .near = {{40, 0, 5}}})},
      {4, FeatureHole({.entry = {32, 10, 10}, .diameter = 4.0, .depth = 10.0})}};
  Built built;
  built.Regenerate(features, {{"d1", 4}});
  const auto& state = built.state();
  std::map<std::string, int> surfaceAt;
  for (auto* s : state.solidSurfaces) ASSERT_TRUE(surfaceAt.emplace(WhereIs(*s), s->id).second) << WhereIs(*s);
  std::map<std::set<int>, std::set<int>> edgesAround;
  // Which way each edge runs: its tangent halfway.
  const auto way = [](const ProEdgeObject& edge) {
    gp_Pnt point;
    gp_Vec first, second;
    edge.form.Evaluate(0.5, point, first, second);
    return first;
  };
  std::map<int, gp_Vec> runs;
  int lastId = 0;
  for (auto* e : state.edges) {
    edgesAround[Around(*e)].insert(e->id);
    runs[e->id] = way(*e);
  }
  lastId = built.counter;
  const std::string floor = "2 plane 0.000000 0.000000 1.000000 4.000000";
  ASSERT_EQ(surfaceAt.count(floor), 1u);
  const int floorId = surfaceAt[floor];

  built.Regenerate(features, {{"d1", -1}});
  std::set<int> surfacesAfter;
  for (auto* s : state.solidSurfaces) {
    surfacesAfter.insert(s->id);
    const auto before = surfaceAt.find(WhereIs(*s));
    ASSERT_NE(before, surfaceAt.end()) << "no surface is new: " << WhereIs(*s);
    EXPECT_EQ(s->id, before->second) << WhereIs(*s);
  }
  EXPECT_EQ(surfacesAfter.size() + 1, surfaceAt.size());
  EXPECT_EQ(surfacesAfter.count(floorId), 0u) << "the floor is gone";
  EXPECT_EQ(state.Surface(floorId), nullptr);

  // Between two surfaces, as many edges as before and after keep their ids;
  // an edge cut in two keeps its id on one piece.
  std::map<std::set<int>, std::set<int>> edgesAroundAfter;
  for (auto* e : state.edges) edgesAroundAfter[Around(*e)].insert(e->id);
  int kept = 0, fresh = 0;
  for (const auto& [around, ids] : edgesAroundAfter) {
    const std::set<int>& before = edgesAround[around];
    for (int id : ids) {
      if (before.count(id)) {
        ++kept;
        // Its ends are named by its id and the end: it runs the same way.
        EXPECT_GT(way(*state.Edge(id)).Dot(runs[id]), 0) << "edge " << id;
        continue;
      }
      EXPECT_GT(id, lastId) << "a new edge takes a new id";
      ++fresh;
    }
    EXPECT_EQ(static_cast<size_t>(std::count_if(ids.begin(), ids.end(), [&](int id) { return before.count(id); })),
              std::min(ids.size(), before.size()));
  }
  EXPECT_EQ(fresh, 4) << "each wall of the slot meets the plate's bottom; the bottom's front and back edges split";
  EXPECT_GT(kept, 20);

  // Back to the first value: the floor and its edges come back with their ids.
  built.Regenerate(features, {{"d1", 4}});
  for (auto* s : state.solidSurfaces) EXPECT_EQ(s->id, surfaceAt[WhereIs(*s)]) << WhereIs(*s);
  for (auto* e : state.edges) EXPECT_EQ(edgesAround[Around(*e)].count(e->id), 1u) << "edge " << e->id;
}

// Of the edges between two surfaces, one that still exists keeps its id when
// another goes: a slot across the plate moved over its end leaves one piece
// of the plate's top front edge, the piece beyond the slot, with its id.
TEST(GeomPresentation, AnEdgeKeepsItsIdWhenAnotherBetweenTheSameSurfacesGoes) {
  const std::vector<Feature> features = {
      {1, FeatureBox({.corner = {0, 0, 0}, .length = 40.0, .width = 20.0, .height = 10.0})},
      {2, FeatureBox({.corner = {"d1", -1, 5}, .length = 10.0, .width = 22.0, .height = 20.0, .cut = true})}};
  Built built;
  const auto& state = built.state();
  // The plate's top front edges (y 0, z 10), by where their middles lie.
  const auto topFront = [&] {
    std::map<double, int> edges;
    for (auto* e : state.edges) {
      const gp_Pnt middle = e->form.Point(0.5);
      if (std::abs(middle.Y()) < 1e-9 && std::abs(middle.Z() - 10) < 1e-9) edges.emplace(middle.X(), e->id);
    }
    return edges;
  };
  built.Regenerate(features, {{"d1", 15}});
  const std::map<double, int> before = topFront();
  ASSERT_EQ(before.size(), 2u);
  const int beyond = before.rbegin()->second;

  built.Regenerate(features, {{"d1", -1}});
  const std::map<double, int> after = topFront();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after.begin()->second, beyond);
  EXPECT_EQ(state.Edge(before.begin()->second), nullptr) << "the piece before the slot is gone";
}

// The planes seen are those expected, each once, in whatever order: what
// is missing and what is not expected are listed.
void ExpectSamePlanes(const std::vector<PlaneOfSolid>& seen, std::vector<PlaneOfSolid> expected) {
  std::vector<PlaneOfSolid> unexpected;
  for (const PlaneOfSolid& plane : seen) {
    const auto match = std::find_if(expected.begin(), expected.end(), [&](const PlaneOfSolid& e) { return e.Matches(plane); });
    if (match == expected.end()) {
      unexpected.push_back(plane);
    } else {
      expected.erase(match);
    }
  }
  const auto listed = [](const std::vector<PlaneOfSolid>& planes) {
    std::ostringstream text;
    for (const PlaneOfSolid& plane : planes) text << "\n  " << plane;
    return text.str();
  };
  EXPECT_TRUE(expected.empty()) << "missing:" << listed(expected);
  EXPECT_TRUE(unexpected.empty()) << "not expected:" << listed(unexpected);
}

// Bodies included as they are join the solid in their order, each a solid
// of its own with its own surfaces: a cut asked for between them reaches
// the bodies before it and not those after, and a body fused after them
// joins the one it overlaps. The surfaces are checked by what they are, in
// whatever order the modelling algorithms return them.
TEST(GeomPresentation, IncludedBodiesJoinTheSolidInOrderAndACutReachesOnlyThoseBefore) {
  const auto box = [](double x) { return BRepPrimAPI_MakeBox(gp_Pnt(x, 0, 0), 10, 10, 10).Shape(); };
  const auto include = [](const TopoDS_Shape& bodies) -> GeomStep {
    return [bodies](GeomBuild& build, const GeomValueLookup&) { build.State().Include(bodies); };
  };
  TopoDS_Compound two;
  BRep_Builder builder;
  builder.MakeCompound(two);
  builder.Add(two, box(20));
  builder.Add(two, box(40));
  // A square tunnel along x through every box, the last included after it.
  const std::vector<Feature> features = {
      {1, include(box(0))},
      {2, include(two)},
      {3, FeatureBox({.corner = {-1, 4, 4}, .length = 72.0, .width = 2.0, .height = 2.0, .cut = true})},
      {4, include(box(60))},
      {5, FeatureBox({.corner = {65, 0, 0}, .length = 10.0, .width = 10.0, .height = 10.0})}};
  Built built;
  built.Regenerate(features);
  const auto& state = built.state();
  EXPECT_NEAR(Volume(state.solid), 3 * (1000 - 40) + 1500, 1e-6);
  ASSERT_EQ(state.shells.size(), 4u);
  for (const GeomShell& shell : state.shells) EXPECT_TRUE(shell.outer);
  EXPECT_EQ(state.edges.size(), 100u);
  // Each box keeps its six surfaces, the overlapping two fused, and each
  // tunnel wall is one surface of three faces, through the boxes included
  // before the cut and no further.
  const gp_XYZ x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const std::vector<PlaneOfSolid> expected = {
      // feature, faces, normal, offset, box
      // The first box, the tunnel through it.
      {1, 1, x, 0, {0, 0, 0}, {0, 10, 10}},
      {1, 1, x, 10, {10, 0, 0}, {10, 10, 10}},
      {1, 1, y, 0, {0, 0, 0}, {10, 0, 10}},
      {1, 1, y, 10, {0, 10, 0}, {10, 10, 10}},
      {1, 1, z, 0, {0, 0, 0}, {10, 10, 0}},
      {1, 1, z, 10, {0, 0, 10}, {10, 10, 10}},
      // The two boxes included together, the tunnel through both.
      {2, 1, x, 20, {20, 0, 0}, {20, 10, 10}},
      {2, 1, x, 30, {30, 0, 0}, {30, 10, 10}},
      {2, 1, y, 0, {20, 0, 0}, {30, 0, 10}},
      {2, 1, y, 10, {20, 10, 0}, {30, 10, 10}},
      {2, 1, z, 0, {20, 0, 0}, {30, 10, 0}},
      {2, 1, z, 10, {20, 0, 10}, {30, 10, 10}},
      {2, 1, x, 40, {40, 0, 0}, {40, 10, 10}},
      {2, 1, x, 50, {50, 0, 0}, {50, 10, 10}},
      {2, 1, y, 0, {40, 0, 0}, {50, 0, 10}},
      {2, 1, y, 10, {40, 10, 0}, {50, 10, 10}},
      {2, 1, z, 0, {40, 0, 0}, {50, 10, 0}},
      {2, 1, z, 10, {40, 0, 10}, {50, 10, 10}},
      // The tunnel's walls, from the first box to the end of the last
      // included before it.
      {3, 3, y, 4, {0, 4, 4}, {50, 4, 6}},
      {3, 3, y, 6, {0, 6, 4}, {50, 6, 6}},
      {3, 3, z, 4, {0, 4, 4}, {50, 6, 4}},
      {3, 3, z, 6, {0, 4, 6}, {50, 6, 6}},
      // The box included after the cut, whole, its sides cut where the box
      // fused to it begins.
      {4, 1, x, 60, {60, 0, 0}, {60, 10, 10}},
      {4, 1, y, 0, {60, 0, 0}, {65, 0, 10}},
      {4, 1, y, 0, {65, 0, 0}, {70, 0, 10}},
      {4, 1, y, 10, {60, 10, 0}, {65, 10, 10}},
      {4, 1, y, 10, {65, 10, 0}, {70, 10, 10}},
      {4, 1, z, 0, {60, 0, 0}, {65, 10, 0}},
      {4, 1, z, 0, {65, 0, 0}, {70, 10, 0}},
      {4, 1, z, 10, {60, 0, 10}, {65, 10, 10}},
      {4, 1, z, 10, {65, 0, 10}, {70, 10, 10}},
      // The box fused to it, beyond it.
      {5, 1, x, 75, {75, 0, 0}, {75, 10, 10}},
      {5, 1, y, 0, {70, 0, 0}, {75, 0, 10}},
      {5, 1, y, 10, {70, 10, 0}, {75, 10, 10}},
      {5, 1, z, 0, {70, 0, 0}, {75, 10, 0}},
      {5, 1, z, 10, {70, 0, 10}, {75, 10, 10}}};
  std::vector<PlaneOfSolid> seen;
  for (auto* s : state.solidSurfaces) {
    EXPECT_EQ(s->id, 101 + static_cast<int>(seen.size())) << "ids in the order the surfaces are presented";
    ASSERT_EQ(s->form.Type(), PRO_SRF_PLANE) << s->id;
    seen.push_back(PlaneOfSolid::Of(*s));
  }
  ExpectSamePlanes(seen, expected);
}

}  // namespace
}  // namespace sim
