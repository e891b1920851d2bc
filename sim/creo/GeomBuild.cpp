/*
 * Keeps one solid under construction, together with the feature and label each of its faces came
 * from, so faces keep stable names across regenerations. Unite fuses a body at once. Subtract
 * queues tools that MakeCuts applies in one batch the next time Solid or Include is called, and
 * Include keeps solids apart until JoinIncluded gathers them into a compound. Every boolean result
 * goes through TakeResult, which carries the old faces' origins onto their images and labels the
 * new body's faces. It then claims any face still unlabelled for the owning feature.
 */
#include "sim/creo/GeomBuild.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>

#include <map>

#include "sim/creo/GeomBuildState.h"
#include "sim/creo/GeomError.h"

namespace sim {
namespace {

TopTools_IndexedMapOfShape FacesOf(const TopoDS_Shape& shape) {
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  return faces;
}

}  // namespace

GeomBuild::GeomBuild() : state_(std::make_unique<GeomBuildState>()) {}
GeomBuild::~GeomBuild() = default;
GeomBuild::GeomBuild(GeomBuild&&) noexcept = default;
GeomBuild& GeomBuild::operator=(GeomBuild&&) noexcept = default;

// Every later step tags its output with this id until the next call.
void GeomBuild::BeginFeature(int featureId) { state_->feature = featureId; }
int GeomBuild::CurrentFeature() const { return state_->feature; }

// Labels count per feature, so feature 5's first body is b0 and its second is b1.
std::string GeomBuildState::NextBody() { return "b" + std::to_string(bodies_[feature]++); }

void GeomBuildState::Unite(const TopoDS_Shape& body) {
  if (body.IsNull()) throw GeomError("no body to add");
  const std::string label = NextBody();
  // Solid() also applies pending cuts, so they take effect before this body is added. The first
  // body becomes the solid without a boolean, and all of its faces are labelled because all of
  // them are in the result.
  if (Solid().IsNull()) {
    solid_ = body;
    LabelBodyFaces(body, feature, label, nullptr, FacesOf(solid_));
    return;
  }
  BRepAlgoAPI_Fuse fuse(solid_, body);
  // The fuse's images of the body's faces get the body label, while faces of the old solid keep
  // theirs through CarryOrigins.
  TakeResult(fuse, feature, [&](const TopTools_IndexedMapOfShape& resultFaces) {
    LabelBodyFaces(body, feature, label, &fuse, resultFaces);
  });
}

void GeomBuildState::Include(const TopoDS_Shape& solids) {
  // Cuts asked for before apply to the solid without these.
  if (!cuts_.empty()) MakeCuts();
  TopoDS_Compound taken;
  BRep_Builder builder;
  builder.MakeCompound(taken);
  // Only solids are taken, and each one is kept apart in included_ rather than fused.
  for (TopExp_Explorer it(solids, TopAbs_SOLID); it.More(); it.Next()) {
    builder.Add(taken, it.Current());
    included_.push_back(it.Current());
  }
  // Labels go only to faces that belong to the taken solids.
  LabelBodyFaces(solids, feature, NextBody(), nullptr, FacesOf(taken));
}

void GeomBuildState::JoinIncluded() {
  if (included_.empty()) return;
  TopoDS_Compound all;
  BRep_Builder builder;
  builder.MakeCompound(all);
  // Only the solids of the current shape go into the compound, beside the included ones.
  if (!solid_.IsNull())
    for (TopExp_Explorer it(solid_, TopAbs_SOLID); it.More(); it.Next()) builder.Add(all, it.Current());
  for (const TopoDS_Shape& solid : included_) builder.Add(all, solid);
  included_.clear();
  solid_ = all;
}

void GeomBuildState::Subtract(const TopoDS_Shape& tool) {
  // Included solids join first, so the queued tool cuts them too.
  JoinIncluded();
  if (solid_.IsNull()) throw GeomError("nothing to cut from");
  // The body label is taken now, so labels follow the order the cuts were asked for, even though
  // the cuts run together.
  cuts_.push_back({feature, NextBody(), tool});
}

const TopoDS_Shape& GeomBuildState::Solid() {
  JoinIncluded();
  if (!cuts_.empty()) MakeCuts();
  return solid_;
}

void GeomBuildState::MakeCuts() {
  // The queue is emptied before the cut runs, so a failing cut drops the queued tools and leaves
  // solid_ as it was.
  const std::vector<PendingCut> cuts = std::move(cuts_);
  cuts_.clear();
  TopTools_ListOfShape objects, tools;
  objects.Append(solid_);
  for (const PendingCut& cut : cuts) tools.Append(cut.tool);
  BRepAlgoAPI_Cut operation;
  operation.SetArguments(objects);
  operation.SetTools(tools);
  operation.Build();
  if (!operation.IsDone() || operation.HasErrors()) throw GeomError("a cut that can't be made");
  // New faces that nothing else claims go to the feature of the last queued cut.
  TakeResult(operation, cuts.back().feature, [&](const TopTools_IndexedMapOfShape& resultFaces) {
    // A face a tool made belongs to the feature of that tool.
    for (const PendingCut& cut : cuts) LabelBodyFaces(cut.tool, cut.feature, cut.body, &operation, resultFaces);
  });
}

void GeomBuildState::Replace(BRepBuilderAPI_MakeShape& operation, const std::vector<TopoDS_Shape>& generators) {
  TakeResult(operation, feature, [&](const TopTools_IndexedMapOfShape& resultFaces) {
    for (size_t i = 0; i < generators.size(); ++i) {
      int k = 0;
      // k counts only the faces kept, so the labels of generator i run g<i>.0, g<i>.1 and so on.
      // Faces already labelled, including those carried before this callback, are left alone.
      for (const TopoDS_Shape& made : operation.Generated(generators[i]))
        if (made.ShapeType() == TopAbs_FACE && resultFaces.Contains(made) && !faceOrigins_.IsBound(made))
          faceOrigins_.Bind(made, {feature, "g" + std::to_string(i) + "." + std::to_string(k++)});
    }
  });
}

void GeomBuildState::TakeResult(BRepBuilderAPI_MakeShape& operation, int owner,
                                const std::function<void(const TopTools_IndexedMapOfShape&)>& label) {
  // The order matters. Origins are carried to the result first, then the callback labels the new
  // body without overriding them, and only after that is the solid replaced and every leftover
  // face claimed.
  if (!operation.IsDone()) throw GeomError("the operation failed");
  const TopoDS_Shape result = operation.Shape();
  if (result.IsNull()) throw GeomError("the operation made nothing");
  const TopTools_IndexedMapOfShape resultFaces = FacesOf(result);
  CarryOrigins(operation, resultFaces);
  label(resultFaces);
  solid_ = result;
  ClaimNewFaces(solid_, owner);
}

void GeomBuildState::CarryOrigins(BRepBuilderAPI_MakeShape& operation, const TopTools_IndexedMapOfShape& resultFaces) {
  GeomFaceOrigins carried;
  for (GeomFaceOrigins::Iterator it(faceOrigins_); it.More(); it.Next()) {
    const TopoDS_Shape& face = it.Key();
    // A deleted face's origin is dropped. Because faceOrigins_ is rebuilt from carried, an
    // unmodified face no longer in the result is dropped too.
    if (operation.IsDeleted(face)) continue;
    const TopTools_ListOfShape& images = operation.Modified(face);
    if (images.IsEmpty()) {
      if (resultFaces.Contains(face)) carried.Bind(face, it.Value());
      continue;
    }
    for (const TopoDS_Shape& image : images)
      if (image.ShapeType() == TopAbs_FACE && !carried.IsBound(image)) carried.Bind(image, it.Value());
  }
  faceOrigins_ = std::move(carried);
}

void GeomBuildState::LabelBodyFaces(const TopoDS_Shape& body, int owner, const std::string& label,
                                    BRepBuilderAPI_MakeShape* operation, const TopTools_IndexedMapOfShape& resultFaces) {
  // A body made anew by the same step has its faces in the same order; faces
  // that share a surface (an imported body's, say) share a label, so they
  // stay one surface of the model.
  const TopTools_IndexedMapOfShape faces = FacesOf(body);
  // Surfaces are numbered in the order faces first use them: a box's six faces get s0 to s5, while
  // two faces on one surface share an index.
  std::map<const Geom_Surface*, int> surfaces;
  for (int i = 1; i <= faces.Extent(); ++i) {
    const Geom_Surface* surface = BRep_Tool::Surface(TopoDS::Face(faces(i))).get();
    const int index = surfaces.emplace(surface, static_cast<int>(surfaces.size())).first->second;
    const GeomFaceOrigin origin{owner, label + "s" + std::to_string(index)};
    // Without an operation, the body's faces are the result's own faces and are labelled directly;
    // with one, each face's modified images take the label.
    const TopTools_ListOfShape* images = operation ? &operation->Modified(faces(i)) : nullptr;
    if (!images || images->IsEmpty()) {
      if (resultFaces.Contains(faces(i)) && !faceOrigins_.IsBound(faces(i))) faceOrigins_.Bind(faces(i), origin);
      continue;
    }
    for (const TopoDS_Shape& image : *images)
      if (image.ShapeType() == TopAbs_FACE && !faceOrigins_.IsBound(image)) faceOrigins_.Bind(image, origin);
  }
}

void GeomBuildState::ClaimNewFaces(const TopoDS_Shape& result, int owner) {
  const TopTools_IndexedMapOfShape faces = FacesOf(result);
  for (int i = 1; i <= faces.Extent(); ++i)
    if (!faceOrigins_.IsBound(faces(i))) faceOrigins_.Bind(faces(i), {owner, "n" + std::to_string(newFaces_[owner]++)});
}

}  // namespace sim
