/*
 * Keeps a model's geometry items alive across regenerations behind handles. GeomModel is a thin
 * front for GeomModelState, which owns every item object until it is destroyed. Adopt turns a
 * finished build into a presentation and commits it. Commit traces the old edges, marks every item
 * gone, then revives or creates items by key, rebuilds contours, quilts, curves, points, frames
 * and shells, sorts the visit lists by id, and remakes the outlines and the vertex-to-edge index.
 * IdOf keeps a key's id for the state's life, so an item that comes back under the same key gets
 * its old id and object.
 */
#include "sim/creo/GeomModel.h"

#include <BRepBndLib.hxx>
#include <TopExp.hxx>

#include <algorithm>

#include "creo/Curves.h"
#include "creo/Surfaces.h"
#include "sim/creo/GeomBuild.h"
#include "sim/creo/GeomBuildState.h"
#include "sim/creo/GeomEdgeIds.h"
#include "sim/creo/GeomGuard.h"
#include "sim/creo/GeomHandles.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/GeomPresentation.h"

namespace sim {

GeomModel::GeomModel(std::function<int()> nextId, ProMdl owner)
    : state_(std::make_unique<GeomModelState>(this, owner, std::move(nextId))) {}
GeomModel::~GeomModel() = default;

void GeomModel::Adopt(GeomBuild&& build) {
  GeomBuild taken = std::move(build);
  // The build is moved into a local, so it is consumed even when the presentation fails.
  // OpenCASCADE failures there become GeomError before Commit runs, so a failed presentation
  // leaves the committed state as it was.
  state_->Commit(AsGeomError([&] { return GeomPresentation::Of(taken.State()); }));
}

// Items stay registered but are marked gone, and the outlines become empty boxes.
void GeomModel::Clear() { state_->Clear(); }

ProMdl GeomModel::Owner() const { return state_->owner; }

// Ids come in the order Commit created them. Edges are never recorded per feature, so asking for
// edges yields none.
std::vector<int> GeomModel::ItemsOfFeature(int featureId, int itemType) const {
  std::vector<int> ids;
  auto it = state_->featureItems.find(featureId);
  if (it == state_->featureItems.end()) return ids;
  for (const auto& [type, id] : it->second)
    if (type == itemType) ids.push_back(id);
  return ids;
}

int GeomModel::ItemType(int id) const {
  auto it = state_->itemTypes.find(id);
  // Gives 0 for an unknown id and for every id after MarkAllGone, which empties itemTypes.
  return it == state_->itemTypes.end() ? 0 : it->second;
}

std::u16string GeomModel::ItemName(int id) const {
  // The lookups are not null-checked: they rely on itemTypes holding only ids whose item exists in
  // the matching map.
  switch (ItemType(id)) {
    case PRO_ITEM_SURFACE: return state_->Surface(id)->name;
    case PRO_ITEM_EDGE: return state_->Edge(id)->name;
    case PRO_ITEM_QUILT: return state_->Quilt(id)->name;
    case PRO_ITEM_CURVE: return state_->Curve(id)->name;
    case PRO_ITEM_POINT: return state_->Point(id)->name;
    case PRO_ITEM_CSYS: return state_->Csys(id)->name;
    default: return {};
  }
}

GeomModelState::GeomModelState(GeomModel* model, ProMdl owner, std::function<int()> nextId)
    : model(model), owner(owner), nextId_(std::move(nextId)) {}

// Each object is unregistered before its unique_ptr frees it, so a handle kept past the model's
// life is refused. This covers contours of every past commit too.
GeomModelState::~GeomModelState() {
  const auto forget = [](const auto& byId) {
    for (const auto& [id, item] : byId) UnregisterGeomObject(item.get());
  };
  forget(surfaceById_);
  forget(edgeById_);
  forget(quiltById_);
  forget(curveById_);
  forget(pointById_);
  forget(csysById_);
  for (const auto& contour : contours_) UnregisterGeomObject(contour.get());
}

// The first sight of a key draws a fresh id. ids_ never shrinks, so a key that vanishes and later
// returns gets its old id back.
int GeomModelState::IdOf(const std::string& key) {
  auto it = ids_.find(key);
  if (it != ids_.end()) return it->second;
  const int id = nextId_();
  ids_.emplace(key, id);
  return id;
}

namespace {

// An item that comes back keeps its object (its handle), emptied first.
void Empty(ProSurfaceObject& item) {
  item.quilt = nullptr;
  item.faces.clear();
  item.contours.clear();
}
void Empty(ProEdgeObject& item) {
  item.surfaces.clear();
  item.directions.clear();
}
void Empty(ProQuiltObject& item) { item.surfaces.clear(); }
void Empty(ProCurveObject& item) {
  item.edge.Nullify();
  item.components.clear();
  item.flipped.clear();
  item.composite = false;
}
void Empty(ProPointObject&) {}
void Empty(ProCsysObject&) {}

// The edge's direction on a surface is the one of its first use there, so
// that it is found without walking every contour of a large surface.
void NoteDirection(ProEdgeObject& edge, const ProSurfaceObject* surface, int direction) {
  // Only entries still 0 are set, so the first use on a surface wins. An edge listing the same
  // surface twice has both entries set by that first use.
  for (size_t i = 0; i < edge.surfaces.size(); ++i)
    if (edge.surfaces[i] == surface && edge.directions[i] == 0) edge.directions[i] = direction;
}

}  // namespace

template <class T>
T* GeomModelState::Item(std::map<int, std::unique_ptr<T>>& byId, const std::string& key, int feature, int type) {
  // The key is turned into its stable id before the item is fetched.
  return Item(byId, IdOf(key), feature, type);
}

template <class T>
T* GeomModelState::Item(std::map<int, std::unique_ptr<T>>& byId, int id, int feature, int type) {
  // The object is made and registered only on the id's first use and reused after that. A handle
  // from an earlier commit therefore points at the revived item.
  auto& slot = byId[id];
  if (!slot) {
    slot = std::make_unique<T>();
    RegisterGeomObject(slot.get());
  }
  T* item = slot.get();
  // The kind-specific links and the name are cleared and the item marked alive; the caller fills
  // in the rest.
  Empty(*item);
  item->name.clear();
  item->id = id;
  item->feature = feature;
  item->alive = true;
  item->model = model;
  itemTypes[id] = type;
  // Items of feature 0 and all edges stay out of featureItems.
  if (feature != 0 && type != PRO_ITEM_EDGE) featureItems[feature].emplace_back(type, id);
  return item;
}

void GeomModelState::MarkAllGone() {
  // Item objects are kept and only flagged gone, while every list and index is emptied. contours_
  // is not touched, because contours are never reused.
  for (auto& [id, item] : surfaceById_) item->alive = false;
  for (auto& [id, item] : edgeById_) item->alive = false;
  for (auto& [id, item] : quiltById_) item->alive = false;
  for (auto& [id, item] : curveById_) item->alive = false;
  for (auto& [id, item] : pointById_) item->alive = false;
  for (auto& [id, item] : csysById_) item->alive = false;
  solid.Nullify();
  quiltShapes.clear();
  solidSurfaces.clear();
  edges.clear();
  quilts.clear();
  curves.clear();
  points.clear();
  csys.clear();
  shells.clear();
  vertexEnds.Clear();
  featureItems.clear();
  itemTypes.clear();
}

void GeomModelState::Clear() {
  MarkAllGone();
  MakeOutline();
}

double GeomModelState::Accuracy() const {
  // The accuracy is 0.0012 times the outline's diagonal, so a diagonal of 100 gives 0.12. An empty
  // outline gives 0, and datum points are not part of this outline.
  constexpr double kRelativeAccuracy = 0.0012;
  if (outline_.IsVoid()) return 0;
  return kRelativeAccuracy * outline_.CornerMin().Distance(outline_.CornerMax());
}

void GeomModelState::MakeOutline() {
  // Points get a box of their own, apart from the outline of surfaces and curves.
  outline_ = Bnd_Box();
  pointsOutline_ = Bnd_Box();
  // The solid and the quilts are their surfaces' faces: their boxes are
  // the union of the surfaces' own, which are costly enough to make once.
  for (const ProSurfaceObject* surface : solidSurfaces) outline_.Add(surface->form.Box());
  for (const ProQuiltObject* quilt : quilts)
    for (const ProSurfaceObject* surface : quilt->surfaces) outline_.Add(surface->form.Box());
  for (const ProCurveObject* curve : curves) BRepBndLib::AddOptimal(curve->edge, outline_, false, false);
  for (const ProPointObject* point : points) pointsOutline_.Add(point->point);
}

void GeomModelState::Commit(GeomPresentation&& p) {
  // Traced before MarkAllGone empties edges and vertexEnds, so the old edges can lend their ids to
  // the new ones.
  const std::vector<GeomEdgeTrace> edgesBefore = TraceEdges(edges, vertexEnds);
  MarkAllGone();
  solid = p.solid;
  quiltShapes = p.quiltShapes;

  std::vector<ProSurfaceObject*> surfaces;
  for (auto& staged : p.surfaces) {
    auto* surface = Item(surfaceById_, staged.key, staged.feature, PRO_ITEM_SURFACE);
    surface->faces = staged.faces;
    surface->form = staged.form;
    surfaces.push_back(surface);
    // A negative quilt index marks a surface of the solid.
    if (staged.quilt < 0) solidSurfaces.push_back(surface);
  }
  // Edge ids are chosen by MatchEdgeIds from the old and new traces. It is offered each staged
  // edge's key id and nextId_ for fresh ones.
  const std::vector<int> edgeIds =
      MatchEdgeIds(edgesBefore, TraceEdges(p, surfaces), [&](size_t e) { return IdOf(p.edges[e].key); }, nextId_);
  for (size_t e = 0; e < p.edges.size(); ++e) {
    const GeomStagedEdge& staged = p.edges[e];
    // Feature 0, so edges stay out of featureItems.
    auto* edge = Item(edgeById_, edgeIds[e], 0, PRO_ITEM_EDGE);
    edge->edge = staged.edge;
    edge->form = staged.form;
    for (int s : staged.surfaces) edge->surfaces.push_back(surfaces[s]);
    // Directions start at 0 and are set only while contours are built below, so edges must exist
    // before contours.
    edge->directions.assign(edge->surfaces.size(), 0);
    edge->start = TopExp::FirstVertex(staged.edge);
    edge->end = TopExp::LastVertex(staged.edge);
    edges.push_back(edge);
  }
  for (size_t s = 0; s < p.surfaces.size(); ++s) {
    // The position in contours_ of this surface's first new contour, so a staged container index c
    // maps to contours_[first + c].
    const size_t first = contours_.size();
    for (auto& staged : p.surfaces[s].contours) {
      auto contour = std::make_unique<ProContourObject>();
      contour->surface = surfaces[s];
      contour->face = staged.face;
      contour->wire = staged.wire;
      contour->traversal = staged.outer ? PRO_CONTOUR_OUTER : PRO_CONTOUR_INNER;
      for (size_t k = 0; k < staged.edges.size(); ++k) {
        contour->edges.push_back({edges[staged.edges[k]], staged.directions[k]});
        NoteDirection(*edges[staged.edges[k]], surfaces[s], staged.directions[k]);
      }
      // The recorded place lets Live(contour) tell a current contour from one of an earlier
      // commit, whose surface slot is now cleared or holds another contour.
      contour->index = surfaces[s]->contours.size();
      surfaces[s]->contours.push_back(contour.get());
      // Contour objects are new in each commit; old ones stay registered until the state is
      // destroyed.
      RegisterGeomObject(contour.get());
      contours_.push_back(std::move(contour));
    }
    for (size_t c = 0; c < p.surfaces[s].contours.size(); ++c) {
      const int container = p.surfaces[s].contours[c].container;
      if (container >= 0) contours_[first + c]->container = contours_[first + container].get();
    }
  }
  for (auto& staged : p.quilts) {
    auto* quilt = Item(quiltById_, staged.key, staged.feature, PRO_ITEM_QUILT);
    quilt->name = staged.name;
    for (int s : staged.surfaces) {
      quilt->surfaces.push_back(surfaces[s]);
      // The back link is set here, after Item emptied the surface's quilt.
      surfaces[s]->quilt = quilt;
    }
    quilts.push_back(quilt);
  }
  std::vector<ProCurveObject*> curveItems;
  for (auto& staged : p.curves) {
    // A component belongs to its composite, not to the feature's own list.
    auto* curve = Item(curveById_, staged.key, staged.component ? 0 : staged.feature, PRO_ITEM_CURVE);
    // The feature is restored after Item, so a component knows its feature without being listed
    // under it.
    curve->feature = staged.feature;
    curve->name = staged.name;
    curve->edge = staged.edge;
    curve->form = staged.form;
    curve->composite = staged.composite;
    curve->flipped = staged.flipped;
    curveItems.push_back(curve);
    if (!staged.component) curves.push_back(curve);
  }
  // Components are linked only after every curve exists, since a component may be staged after its
  // composite.
  for (size_t c = 0; c < p.curves.size(); ++c)
    for (int k : p.curves[c].components) curveItems[c]->components.push_back(curveItems[k]);
  for (auto& staged : p.points) {
    auto* point = Item(pointById_, staged.key, staged.feature, PRO_ITEM_POINT);
    point->name = staged.name;
    point->point = staged.point;
    points.push_back(point);
  }
  for (auto& staged : p.csys) {
    auto* frame = Item(csysById_, staged.key, staged.feature, PRO_ITEM_CSYS);
    frame->name = staged.name;
    frame->frame = staged.frame;
    csys.push_back(frame);
  }
  for (auto& staged : p.shells) {
    GeomShell shell;
    shell.outer = staged.outer;
    for (auto [s, c] : staged.faces)
      shell.faces.emplace_back(surfaces[s], c >= 0 ? surfaces[s]->contours[c] : nullptr);
    shells.push_back(std::move(shell));
  }
  // Visits run in id order, which a regeneration that keeps the topology
  // keeps too.
  const auto byId = [](const auto* a, const auto* b) { return a->id < b->id; };
  // Sorting runs after all items are built and linked, so building used the staged order.
  std::sort(solidSurfaces.begin(), solidSurfaces.end(), byId);
  std::sort(edges.begin(), edges.end(), byId);
  for (ProQuiltObject* quilt : quilts) std::sort(quilt->surfaces.begin(), quilt->surfaces.end(), byId);
  std::sort(quilts.begin(), quilts.end(), byId);
  std::sort(curves.begin(), curves.end(), byId);
  std::sort(points.begin(), points.end(), byId);
  std::sort(csys.begin(), csys.end(), byId);
  // The outlines read solidSurfaces, quilts, curves and points, so they are remade only once those
  // lists are full.
  MakeOutline();
  for (ProEdgeObject* edge : edges) {
    for (auto [vertex, end] : {std::pair{edge->start, PRO_EDGE_END_START}, std::pair{edge->end, PRO_EDGE_END_END}}) {
      // A closed edge whose start and end are the same vertex gets two entries under it, one for
      // each end.
      if (!vertexEnds.IsBound(vertex)) vertexEnds.Bind(vertex, {});
      vertexEnds.ChangeFind(vertex).push_back({edge, end});
    }
  }
}

}  // namespace sim
