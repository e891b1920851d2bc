// The OpenCASCADE side of GeomModel (internal to sim/creo): every item ever
// presented, by id, and the current presentation in the order the TOOLKIT's
// visits give it.
#pragma once

#include <Bnd_Box.hxx>
#include <NCollection_DataMap.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Shape.hxx>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sim/creo/GeomItems.h"

namespace sim {

struct GeomPresentation;

struct GeomShell {
  bool outer = true;
  std::vector<std::pair<ProSurfaceObject*, ProContourObject*>> faces;
};

struct GeomEdgeEnd {
  ProEdgeObject* edge = nullptr;
  int end = 0;  // PRO_EDGE_END_START or PRO_EDGE_END_END
};

using GeomVertexEnds = NCollection_DataMap<TopoDS_Shape, std::vector<GeomEdgeEnd>, TopTools_ShapeMapHasher>;

class GeomModelState {
 public:
  GeomModelState(GeomModel* model, ProMdl owner, std::function<int()> nextId);
  ~GeomModelState();
  GeomModelState(const GeomModelState&) = delete;
  GeomModelState& operator=(const GeomModelState&) = delete;

  void Commit(GeomPresentation&& presentation);
  void Clear();

  // The box of the solid, the quilts and the datum curves, and of the datum
  // points; void when there are none.
  const Bnd_Box& Outline() const { return outline_; }
  const Bnd_Box& PointsOutline() const { return pointsOutline_; }
  // The absolute accuracy: the relative accuracy the session works to
  // (0.0012) of the outline's diagonal; 0 without geometry.
  double Accuracy() const;

  ProSurfaceObject* Surface(int id) const { return Live(surfaceById_, id); }
  ProEdgeObject* Edge(int id) const { return Live(edgeById_, id); }
  ProQuiltObject* Quilt(int id) const { return Live(quiltById_, id); }
  ProCurveObject* Curve(int id) const { return Live(curveById_, id); }
  ProPointObject* Point(int id) const { return Live(pointById_, id); }
  ProCsysObject* Csys(int id) const { return Live(csysById_, id); }

  GeomModel* model;
  ProMdl owner;

  // The current presentation.
  TopoDS_Shape solid;  // every solid of the part, closed faces split
  std::vector<TopoDS_Shape> quiltShapes;
  std::vector<ProSurfaceObject*> solidSurfaces;
  std::vector<ProEdgeObject*> edges;
  std::vector<ProQuiltObject*> quilts;
  std::vector<ProCurveObject*> curves;  // composites' components only through them
  std::vector<ProPointObject*> points;
  std::vector<ProCsysObject*> csys;
  std::vector<GeomShell> shells;  // each solid's outer shell, then its voids
  GeomVertexEnds vertexEnds;      // every edge end at each vertex
  std::map<int, std::vector<std::pair<int, int>>> featureItems;  // feature -> (item type, id)
  std::map<int, int> itemTypes;                                  // live id -> item type

 private:
  template <class T>
  static T* Live(const std::map<int, std::unique_ptr<T>>& byId, int id) {
    auto it = byId.find(id);
    return it != byId.end() && it->second->alive ? it->second.get() : nullptr;
  }
  template <class T>
  T* Item(std::map<int, std::unique_ptr<T>>& byId, const std::string& key, int feature, int type);
  template <class T>
  T* Item(std::map<int, std::unique_ptr<T>>& byId, int id, int feature, int type);
  int IdOf(const std::string& key);
  void MarkAllGone();

  void MakeOutline();

  Bnd_Box outline_;
  Bnd_Box pointsOutline_;
  std::function<int()> nextId_;
  std::map<std::string, int> ids_;  // kept for the model's life: a key that comes back gets its id back
  std::map<int, std::unique_ptr<ProSurfaceObject>> surfaceById_;
  std::map<int, std::unique_ptr<ProEdgeObject>> edgeById_;
  std::map<int, std::unique_ptr<ProQuiltObject>> quiltById_;
  std::map<int, std::unique_ptr<ProCurveObject>> curveById_;
  std::map<int, std::unique_ptr<ProPointObject>> pointById_;
  std::map<int, std::unique_ptr<ProCsysObject>> csysById_;
  std::vector<std::unique_ptr<ProContourObject>> contours_;  // every contour ever handed out
};

}  // namespace sim
