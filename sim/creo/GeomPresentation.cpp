/*
 * Turns a build's OpenCASCADE shapes into a staged presentation: the solid, each quilt, each datum
 * curve, point and coordinate system, each carrying a string key built from its feature and place,
 * so that GeomModelState can give a returning key its old id. GeomPresentation::Of drives one
 * Presenter through the solid first, then quilts, curves, points and csys. Closed faces are split
 * once per shape, and the split's history maps each original face to its halves. While surfaces
 * are added, surfaceOfFace_ records their indices. AddEdges and AddShells then look those indices
 * up, and contours look up edgeOfShape_, so a shape's surfaces must be added before its edges, and
 * its edges before its contours.
 */
#include "sim/creo/GeomPresentation.h"

#include <BRepAlgo.hxx>
#include <BRepClass3d.hxx>
#include <BRepTools_History.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <NCollection_DataMap.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeUpgrade_ShapeDivideClosed.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <tuple>

#include "sim/creo/GeomBuildState.h"
#include "sim/creo/GeomError.h"
#include "sim/creo/GeomShellPieces.h"
#include "sim/creo/ParallelFor.h"

namespace sim {
namespace {

using ShapeIndex = NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher>;

// The shape after the closed-face split, together with the history that Images reads to find what
// each original face became.
struct SplitResult {
  TopoDS_Shape shape;
  Handle(BRepTools_History) history;  // null when nothing was split
};

// One split point per closed face, so a closed face becomes two halves. When Perform reports
// nothing done, the input comes back unchanged with a null history, and Images then treats every
// face as its own image.
SplitResult SplitClosed(const TopoDS_Shape& shape) {
  ShapeUpgrade_ShapeDivideClosed divide(shape);
  divide.SetNbSplitPoints(1);
  if (!divide.Perform()) return {shape, nullptr};
  // The context makes its history anew on each call: take it once.
  return {divide.Result(), divide.GetContext()->History()};
}

// What became of a face in the split: the face itself, or the faces that
// replaced it (its halves, or a copy whose edges were split).
TopTools_ListOfShape Images(const SplitResult& split, const TopoDS_Shape& face) {
  TopTools_ListOfShape images;
  if (!split.history.IsNull()) {
    // An image is explored for faces rather than taken as a face, because what the history returns
    // for a face need not itself be one face.
    for (const TopoDS_Shape& image : split.history->Modified(face))
      for (TopExp_Explorer it(image, TopAbs_FACE); it.More(); it.Next()) images.Append(it.Current());
  }
  // A face the split left alone, or any face when there is no history, is its own only image, so
  // the list is never empty.
  if (images.IsEmpty()) images.Append(face);
  return images;
}

// Pieces of one surface that meet along an edge: an operation cut a closed
// face open across its period, and the pieces meet where its seam was.
bool MeetAlongAnEdge(const std::vector<std::vector<TopoDS_Face>>& pieces) {
  // A single face, or none, has no other piece to meet.
  size_t count = 0;
  for (const auto& faces : pieces) count += faces.size();
  if (count < 2) return false;
  // Each face's edges are checked against the edges of the faces before it, and only then added to
  // the set. This way a face never matches itself; a hit means two different pieces share an edge.
  TopTools_IndexedMapOfShape seen;
  for (const auto& faces : pieces)
    for (const TopoDS_Face& face : faces) {
      TopTools_IndexedMapOfShape edges;
      TopExp::MapShapes(face, TopAbs_EDGE, edges);
      for (int i = 1; i <= edges.Extent(); ++i)
        if (seen.Contains(edges(i))) return true;
      for (int i = 1; i <= edges.Extent(); ++i) seen.Add(edges(i));
    }
  return false;
}

// The halves of a split face, in the order they lie on its surface (the
// split's own order changes from run to run).
std::vector<TopoDS_Face> InParameterOrder(std::vector<TopoDS_Face> faces) {
  // Ordered by lower u bound, then lower v bound. For example, halves spanning u in [0, pi] and
  // [pi, 2pi] come out in that order. The sort is stable, so halves with equal bounds keep their
  // given order.
  std::vector<std::pair<std::pair<double, double>, TopoDS_Face>> placed;
  for (const TopoDS_Face& face : faces) {
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    placed.push_back({{u0, v0}, face});
  }
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < placed.size(); ++i) faces[i] = placed[i].second;
  return faces;
}

using OriginOfFace = std::function<GeomFaceOrigin(const TopoDS_Shape&)>;

// Faces of one origin on one surface with one orientation form one surface
// of the model, however many pieces an operation cut it into.
std::vector<std::vector<TopoDS_Face>> GroupFaces(const TopoDS_Shape& shape, const OriginOfFace& originOf,
                                                 std::vector<GeomFaceOrigin>& origins) {
  // Groups follow MapShapes' face order, and origins gets exactly one entry per new group, so
  // origins[g] belongs to groups[g].
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  std::vector<std::vector<TopoDS_Face>> groups;
  // The map key holds what can be ordered: feature, label, surface pointer and orientation. The
  // location is then matched by IsEqual within the small candidate list.
  std::map<std::tuple<int, std::string, const void*, int>, std::vector<std::pair<TopLoc_Location, int>>> bySurface;
  for (int i = 1; i <= faces.Extent(); ++i) {
    const TopoDS_Face& face = TopoDS::Face(faces(i));
    TopLoc_Location location;
    const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, location);
    GeomFaceOrigin origin = originOf(face);
    auto& candidates =
        bySurface[{origin.feature, origin.label, surface.get(), static_cast<int>(face.Orientation())}];
    auto found = std::find_if(candidates.begin(), candidates.end(),
                              [&](const auto& c) { return c.first.IsEqual(location); });
    if (found != candidates.end()) {
      groups[found->second].push_back(face);
      continue;
    }
    candidates.emplace_back(location, static_cast<int>(groups.size()));
    groups.push_back({face});
    origins.push_back(std::move(origin));
  }
  return groups;
}

class Presenter {
 public:
  explicit Presenter(GeomPresentation& out) : out_(out) {}

  // A build without a solid adds nothing here, and quilts still follow.
  void AddSolid(GeomBuildState& build) {
    const TopoDS_Shape& solid = build.Solid();
    if (solid.IsNull()) return;
    const SplitResult split = SplitClosed(solid);
    out_.solid = split.shape;
    const int first = static_cast<int>(out_.surfaces.size());
    // Faces are grouped on the unsplit solid, so that each original face keeps its origin; the
    // split shape only supplies their halves. Index -1 marks surfaces of the solid rather than of
    // a quilt, and a face with no recorded origin gets a default one.
    AddSurfaces(solid, split, -1, [&](const TopoDS_Shape& face) {
      const GeomFaceOrigin* origin = build.OriginOf(face);
      return origin ? *origin : GeomFaceOrigin{};
    });
    AddEdges(split.shape, first);
    AddShells();
  }

  // The ordinal counts this feature's quilts in build order, so the second quilt of feature 7 gets
  // the key "Q|7|1".
  void AddQuilt(const GeomOwnedShape& quilt) {
    const int index = static_cast<int>(out_.quilts.size());
    const SplitResult split = SplitClosed(quilt.shape);
    out_.quiltShapes.push_back(split.shape);
    const std::string ordinal = std::to_string(quiltOrdinals_[quilt.feature]++);
    GeomStagedQuilt staged;
    staged.key = "Q|" + std::to_string(quilt.feature) + "|" + ordinal;
    staged.feature = quilt.feature;
    staged.name = quilt.name;
    const int first = static_cast<int>(out_.surfaces.size());
    // A quilt's step makes its faces in the same order each time.
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(quilt.shape, TopAbs_FACE, faces);
    const std::string label = ordinal + "f";
    AddSurfaces(quilt.shape, split, index, [&](const TopoDS_Shape& face) {
      // The label is the quilt ordinal plus the face's 1-based place in the quilt. For example,
      // the third face of quilt ordinal 1 is labelled "q1f3", which stays the same as long as the
      // step makes its faces in the same order.
      return GeomFaceOrigin{quilt.feature, "q" + label + std::to_string(faces.FindIndex(face))};
    });
    // Every surface from first on was added by this call, so these indices are exactly the quilt's
    // surfaces.
    for (int s = first; s < static_cast<int>(out_.surfaces.size()); ++s) staged.surfaces.push_back(s);
    out_.quilts.push_back(std::move(staged));
    AddEdges(split.shape, first);
  }

  void AddCurve(const GeomOwnedShape& curve) {
    // Each child of a compound is presented as a curve of its own and takes its own ordinal.
    if (curve.shape.ShapeType() == TopAbs_COMPOUND) {
      for (TopoDS_Iterator it(curve.shape); it.More(); it.Next()) AddCurve({curve.feature, it.Value(), curve.name});
      return;
    }
    const std::string key = "C|" + std::to_string(curve.feature) + "|" + std::to_string(curveOrdinals_[curve.feature]++);
    std::vector<TopoDS_Edge> edges;
    // A wire's edges are taken in the order they connect along the wire. Any shape other than a
    // wire or an edge leaves the list empty and is refused below.
    if (curve.shape.ShapeType() == TopAbs_WIRE) {
      for (BRepTools_WireExplorer it(TopoDS::Wire(curve.shape)); it.More(); it.Next()) edges.push_back(it.Current());
    } else if (curve.shape.ShapeType() == TopAbs_EDGE) {
      edges.push_back(TopoDS::Edge(curve.shape));
    }
    if (edges.empty()) throw GeomError("a datum curve without edges");
    // A lone edge keeps its orientation in its form, since the curve runs the way the edge does.
    if (edges.size() == 1) {
      out_.curves.push_back(SimpleCurve(key, curve.feature, edges.front(), true));
      out_.curves.back().name = curve.name;
      return;
    }
    // A composite curve runs along its components; as one curve it is their
    // concatenation.
    GeomStagedCurve composite;
    composite.key = key;
    composite.feature = curve.feature;
    composite.name = curve.name;
    composite.composite = true;
    composite.edge = BRepAlgo::ConcatenateWireC0(TopoDS::Wire(curve.shape));
    if (composite.edge.IsNull()) throw GeomError("a composite curve whose components don't meet");
    composite.form = GeomCurveForm::Of(composite.edge, true);
    // The components follow the composite directly in curves, and their indices are recorded on
    // it. Each component is stored forward-oriented, and flipped records whether the wire runs it
    // reversed. Component k's key is the composite's key plus "|k".
    const int compositeIndex = static_cast<int>(out_.curves.size());
    out_.curves.push_back(std::move(composite));
    for (size_t k = 0; k < edges.size(); ++k) {
      GeomStagedCurve component =
          SimpleCurve(key + "|" + std::to_string(k), curve.feature, TopoDS::Edge(edges[k].Oriented(TopAbs_FORWARD)), false);
      component.component = true;
      out_.curves[compositeIndex].components.push_back(static_cast<int>(out_.curves.size()));
      out_.curves[compositeIndex].flipped.push_back(edges[k].Orientation() == TopAbs_REVERSED);
      out_.curves.push_back(std::move(component));
    }
  }

  void AddPoint(const GeomOwnedPoint& point) {
    out_.points.push_back({"P|" + std::to_string(point.feature) + "|" + std::to_string(pointOrdinals_[point.feature]++),
                           point.feature, point.name, point.point});
  }

  void AddCsys(const GeomOwnedCsys& csys) {
    out_.csys.push_back({"Y|" + std::to_string(csys.feature) + "|" + std::to_string(csysOrdinals_[csys.feature]++),
                         csys.feature, csys.name, csys.frame});
  }

 private:
  static GeomStagedCurve SimpleCurve(const std::string& key, int feature, const TopoDS_Edge& edge, bool followOrientation) {
    GeomStagedCurve curve;
    curve.key = key;
    curve.feature = feature;
    curve.edge = edge;
    curve.form = GeomCurveForm::Of(edge, followOrientation);
    return curve;
  }

  // Surfaces staged before a failure are still added, so that edges and indices stay consistent
  // with them, and only then is the failure rethrown.
  void AddSurfaces(const TopoDS_Shape& original, const SplitResult& split, int quilt, const OriginOfFace& originOf) {
    std::vector<GeomStagedSurface> staged;
    // A failure here comes after those of the surfaces staged before it, as
    // it would in a loop that presented each surface in turn.
    std::exception_ptr failure;
    try {
      StageSurfaces(original, split, quilt, originOf, staged);
    } catch (...) {
      failure = std::current_exception();
    }
    AddSurfaces(std::move(staged));
    if (failure) std::rethrow_exception(failure);
  }

  void StageSurfaces(const TopoDS_Shape& original, const SplitResult& split, int quilt, const OriginOfFace& originOf,
                     std::vector<GeomStagedSurface>& staged) {
    TopTools_IndexedMapOfShape splitFaces;
    TopExp::MapShapes(split.shape, TopAbs_FACE, splitFaces);
    std::vector<GeomFaceOrigin> origins;
    const auto groups = GroupFaces(original, originOf, origins);
    for (size_t g = 0; g < groups.size(); ++g) {
      std::vector<std::vector<TopoDS_Face>> pieces;
      bool divided = false;
      for (const TopoDS_Face& face : groups[g]) {
        std::vector<TopoDS_Face> faces;
        for (const TopoDS_Shape& image : Images(split, face)) {
          const int index = splitFaces.FindIndex(image);
          // An image that is not a face of the split shape means the history and the result
          // disagree. Index 0 is MapShapes' not-found value.
          if (index == 0) throw GeomError("a face lost in the closed-face split");
          faces.push_back(TopoDS::Face(splitFaces(index)));
        }
        // The group counts as divided as soon as any one of its faces became more than one face.
        divided = divided || faces.size() > 1;
        pieces.push_back(InParameterOrder(std::move(faces)));
      }
      // Each half of a closed face is a surface of its own, so no edge has
      // the same surface on both sides.
      std::vector<std::vector<TopoDS_Face>> surfaces;
      // A split face, or pieces that share an edge, make one surface per face. Otherwise all the
      // faces of the group together form one surface.
      if (divided || MeetAlongAnEdge(pieces)) {
        for (auto& faces : pieces)
          for (auto& face : faces) surfaces.push_back({face});
      } else {
        surfaces.emplace_back();
        for (auto& faces : pieces) surfaces.back().insert(surfaces.back().end(), faces.begin(), faces.end());
      }
      // The key names the surface by its origin, so that it keeps its id
      // whatever else of its feature or the model changed; a closed face's
      // halves are told apart by their place on it.
      std::string key = "S|" + std::to_string(origins[g].feature) + "|" + origins[g].label;
      // surfaceKeys_ spans the solid and every quilt of this presentation. A second group with the
      // key "S|12|a" becomes "S|12|a#1", a third "S|12|a#2", and the first keeps the bare key.
      if (const int repeat = surfaceKeys_[key]++) key += "#" + std::to_string(repeat);
      for (size_t k = 0; k < surfaces.size(); ++k) {
        GeomStagedSurface surface;
        surface.key = key + "|" + std::to_string(k);
        surface.feature = origins[g].feature;
        surface.quilt = quilt;
        surface.faces = std::move(surfaces[k]);
        staged.push_back(std::move(surface));
      }
    }
  }

  // The forms are the costly part of a build (each face's optimal box): made
  // side by side, then the surfaces are added in order.
  void AddSurfaces(std::vector<GeomStagedSurface> staged) {
    // Each form depends only on its own faces, so they can be made on several threads. Binding and
    // appending stay in order so that indices follow the staged order.
    ParallelFor(staged.size(), [&](size_t i) { staged[i].form = GeomSurfaceForm::Of(staged[i].faces); });
    for (GeomStagedSurface& surface : staged) {
      const int index = static_cast<int>(out_.surfaces.size());
      for (const TopoDS_Face& face : surface.faces) surfaceOfFace_.Bind(face, index);
      out_.surfaces.push_back(std::move(surface));
    }
  }

  // Edges of the shape's surfaces from `firstSurface` on, keyed by the
  // surfaces they border; then the contours of those surfaces.
  void AddEdges(const TopoDS_Shape& shape, int firstSurface) {
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    // With unique ancestors, a face that holds an edge twice, as along a seam, is listed once for
    // it.
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    std::map<std::string, std::vector<int>> byPair;
    for (int i = 1; i <= edgeFaces.Extent(); ++i) {
      const TopoDS_Edge& edge = TopoDS::Edge(edgeFaces.FindKey(i));
      // Degenerated edges get no entry, and AddContourEdges skips them too, so contours never ask
      // for one.
      if (BRep_Tool::Degenerated(edge)) continue;
      GeomStagedEdge staged;
      for (const TopoDS_Shape& face : edgeFaces(i)) {
        const int* surface = surfaceOfFace_.Seek(face);
        if (surface && std::find(staged.surfaces.begin(), staged.surfaces.end(), *surface) == staged.surfaces.end())
          staged.surfaces.push_back(*surface);
      }
      // Sorting the bordering surfaces by key keeps the edge key independent of face order. For
      // example, an edge between surfaces keyed "S|5|b|0" and "S|3|a|0" gets "E|S|3|a|0|S|5|b|0",
      // plus the number NumberAlike adds. An edge that borders no surface in this presentation
      // gets just "E".
      std::sort(staged.surfaces.begin(), staged.surfaces.end(),
                [&](int a, int b) { return out_.surfaces[a].key < out_.surfaces[b].key; });
      std::string pair = "E";
      for (int s : staged.surfaces) pair += "|" + out_.surfaces[s].key;
      staged.key = pair;
      staged.edge = TopoDS::Edge(edge.Oriented(TopAbs_FORWARD));
      staged.form = GeomCurveForm::Of(staged.edge, false);
      // The shape hasher matches an edge in either orientation, so a contour's reversed use of an
      // edge still finds this entry.
      edgeOfShape_.Bind(edge, static_cast<int>(out_.edges.size()));
      byPair[pair].push_back(static_cast<int>(out_.edges.size()));
      out_.edges.push_back(std::move(staged));
    }
    for (auto& [pair, edges] : byPair) NumberAlike(edges);
    for (int s = firstSurface; s < static_cast<int>(out_.surfaces.size()); ++s) AddContours(out_.surfaces[s]);
  }

  // Edges between the same surfaces are told apart by where they lie on the
  // first of them, which doesn't change while the topology stays.
  void NumberAlike(std::vector<int>& edges) {
    std::vector<std::pair<std::pair<double, double>, int>> placed;
    for (int e : edges) {
      GeomStagedEdge& edge = out_.edges[e];
      double u = 0, v = 0;
      // A lone edge skips the projection and simply gets "|0". Several edges are ranked by the (u,
      // v) at which the point at 0.5 of their form projects onto their first surface.
      if (edges.size() > 1 && !edge.surfaces.empty())
        out_.surfaces[edge.surfaces.front()].form.Project(edge.form.Point(0.5), u, v);
      placed.push_back({{u, v}, e});
    }
    // The sort is stable, so edges at the same (u, v) keep their map order.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t k = 0; k < placed.size(); ++k) {
      std::string& key = out_.edges[placed[k].second].key;
      key += '|';
      key += std::to_string(k);
    }
  }

  void AddContours(GeomStagedSurface& surface) {
    for (const TopoDS_Face& face : surface.faces) {
      const TopoDS_Wire outer = BRepTools::OuterWire(face);
      std::vector<TopoDS_Wire> wires;
      for (TopoDS_Iterator it(face); it.More(); it.Next())
        if (it.Value().ShapeType() == TopAbs_WIRE) wires.push_back(TopoDS::Wire(it.Value()));
      // The outer wire goes first, so its contour index is known before the inner contours take it
      // as their container.
      std::stable_partition(wires.begin(), wires.end(), [&](const TopoDS_Wire& w) { return w.IsSame(outer); });
      int outerIndex = -1;
      for (const TopoDS_Wire& wire : wires) {
        GeomStagedContour contour;
        contour.face = face;
        contour.wire = wire;
        contour.outer = wire.IsSame(outer);
        contour.container = contour.outer ? -1 : outerIndex;
        AddContourEdges(contour);
        // A wire made only of degenerated edges yields no contour. When that wire is the outer
        // one, the inner contours keep -1 as their container.
        if (contour.edges.empty()) continue;
        if (contour.outer) outerIndex = static_cast<int>(surface.contours.size());
        surface.contours.push_back(std::move(contour));
      }
      // The face's outer contour index, or -1, which AddShellPieces pairs with the face's surface.
      outerOfFace_.Bind(face, outerIndex);
    }
  }

  void AddContourEdges(GeomStagedContour& contour) {
    int count = 0;
    // The wire explorer walks the edges in connected order but can visit fewer than the wire
    // holds. When the counts differ, the wire's stored order is used instead, so that no edge is
    // lost.
    for (TopoDS_Iterator it(contour.wire); it.More(); it.Next()) ++count;
    std::vector<TopoDS_Edge> ordered;
    for (BRepTools_WireExplorer it(contour.wire, contour.face); it.More(); it.Next()) ordered.push_back(it.Current());
    if (static_cast<int>(ordered.size()) != count) {
      ordered.clear();
      for (TopoDS_Iterator it(contour.wire); it.More(); it.Next()) ordered.push_back(TopoDS::Edge(it.Value()));
    }
    for (const TopoDS_Edge& edge : ordered) {
      if (BRep_Tool::Degenerated(edge)) continue;
      const int* index = edgeOfShape_.Seek(edge);
      if (!index) throw GeomError("a contour edge that borders no surface");
      contour.edges.push_back(*index);
      // A direction of -1 means the contour runs the edge against the forward orientation its
      // GeomStagedEdge was stored with.
      contour.directions.push_back(edge.Orientation() == TopAbs_REVERSED ? -1 : 1);
    }
  }

  void AddShells() {
    for (TopExp_Explorer solids(out_.solid, TopAbs_SOLID); solids.More(); solids.Next()) {
      const TopoDS_Solid& solid = TopoDS::Solid(solids.Current());
      // Without an outer shell found, every shell of the solid counts as outer.
      const TopoDS_Shell outer = BRepClass3d::OuterShell(solid);
      std::vector<std::pair<TopoDS_Shell, bool>> shells;
      for (TopoDS_Iterator it(solid); it.More(); it.Next())
        if (it.Value().ShapeType() == TopAbs_SHELL)
          shells.emplace_back(TopoDS::Shell(it.Value()), outer.IsNull() || it.Value().IsSame(outer));
      std::vector<GeomStagedShell> staged;
      for (const auto& [shell, isOuter] : shells) AddShellPieces(shell, isOuter, staged);
      // Within each solid, outer pieces come before voids, and the stable partition keeps the
      // shell order inside each kind.
      std::stable_partition(staged.begin(), staged.end(), [](const GeomStagedShell& s) { return s.outer; });
      for (GeomStagedShell& shell : staged) out_.shells.push_back(std::move(shell));
    }
  }

  // A shell whose faces fall into sets that share no edge is one shell per
  // set; a set of an outer shell that encloses nothing from outside is a void.
  void AddShellPieces(const TopoDS_Shell& shell, bool outer, std::vector<GeomStagedShell>& staged) {
    const std::vector<std::vector<TopoDS_Face>> pieces = ConnectedFaceSets(shell);
    for (const std::vector<TopoDS_Face>& faces : pieces) {
      GeomStagedShell& piece = staged.emplace_back();
      // A lone piece keeps the shell's outer flag without a test. When an outer shell falls into
      // several pieces, each piece stays outer only if BoundsFromOutside holds for its faces.
      piece.outer = outer && (pieces.size() == 1 || BoundsFromOutside(faces));
      for (const TopoDS_Face& face : faces) {
        const int* surface = surfaceOfFace_.Seek(face);
        const int* contour = outerOfFace_.Seek(face);
        // Faces without a surface index are left out of the shell.
        if (surface) piece.faces.emplace_back(*surface, contour ? *contour : -1);
      }
    }
  }

  GeomPresentation& out_;
  ShapeIndex surfaceOfFace_;
  ShapeIndex outerOfFace_;
  ShapeIndex edgeOfShape_;
  std::map<std::string, int> surfaceKeys_;
  std::map<int, int> quiltOrdinals_, curveOrdinals_, pointOrdinals_, csysOrdinals_;
};

}  // namespace

// The same one-point split, without its history, for callers that only need the shape.
TopoDS_Shape SplitClosedFaces(const TopoDS_Shape& shape) { return SplitClosed(shape).shape; }

// The call order fixes every index and ordinal. The solid's surfaces come before the quilts'
// surfaces, and a feature's nth quilt, curve, point or csys gets ordinal n-1 in build order.
GeomPresentation GeomPresentation::Of(GeomBuildState& build) {
  GeomPresentation out;
  Presenter presenter(out);
  presenter.AddSolid(build);
  for (const auto& quilt : build.quilts) presenter.AddQuilt(quilt);
  for (const auto& curve : build.curves) presenter.AddCurve(curve);
  for (const auto& point : build.points) presenter.AddPoint(point);
  for (const auto& csys : build.csys) presenter.AddCsys(csys);
  return out;
}

}  // namespace sim
