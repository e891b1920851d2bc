#include "sim/creo/GeomBuild.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>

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

void GeomBuild::BeginFeature(int featureId) { state_->feature = featureId; }
int GeomBuild::CurrentFeature() const { return state_->feature; }

void GeomBuildState::Unite(const TopoDS_Shape& body) {
  if (body.IsNull()) throw GeomError("no body to add");
  if (Solid().IsNull()) {
    solid_ = body;
    ClaimNewFaces(solid_, feature);
    return;
  }
  BRepAlgoAPI_Fuse fuse(solid_, body);
  Replace(fuse);
}

void GeomBuildState::Include(const TopoDS_Shape& solids) {
  TopoDS_Compound all;
  BRep_Builder builder;
  builder.MakeCompound(all);
  if (!Solid().IsNull())
    for (TopExp_Explorer it(solid_, TopAbs_SOLID); it.More(); it.Next()) builder.Add(all, it.Current());
  for (TopExp_Explorer it(solids, TopAbs_SOLID); it.More(); it.Next()) builder.Add(all, it.Current());
  solid_ = all;
  ClaimNewFaces(solid_, feature);
}

void GeomBuildState::Subtract(const TopoDS_Shape& tool) {
  if (solid_.IsNull()) throw GeomError("nothing to cut from");
  cuts_.push_back({feature, tool});
}

const TopoDS_Shape& GeomBuildState::Solid() {
  if (!cuts_.empty()) MakeCuts();
  return solid_;
}

void GeomBuildState::MakeCuts() {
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
  const TopoDS_Shape result = operation.Shape();
  if (result.IsNull()) throw GeomError("the operation made nothing");
  const TopTools_IndexedMapOfShape resultFaces = FacesOf(result);
  CarryOwners(operation, resultFaces);
  // A face a tool made belongs to the feature of that tool.
  for (const PendingCut& cut : cuts) {
    for (TopExp_Explorer it(cut.tool, TopAbs_FACE); it.More(); it.Next()) {
      const TopTools_ListOfShape& images = operation.Modified(it.Current());
      if (images.IsEmpty() && resultFaces.Contains(it.Current()) && !faceOwners_.IsBound(it.Current()))
        faceOwners_.Bind(it.Current(), cut.feature);
      for (const TopoDS_Shape& image : images)
        if (image.ShapeType() == TopAbs_FACE && !faceOwners_.IsBound(image)) faceOwners_.Bind(image, cut.feature);
    }
  }
  solid_ = result;
  ClaimNewFaces(solid_, cuts.back().feature);
}

void GeomBuildState::Replace(BRepBuilderAPI_MakeShape& operation) {
  if (!operation.IsDone()) throw GeomError("the operation failed");
  const TopoDS_Shape result = operation.Shape();
  if (result.IsNull()) throw GeomError("the operation made nothing");
  CarryOwners(operation, FacesOf(result));
  solid_ = result;
  ClaimNewFaces(solid_, feature);
}

void GeomBuildState::CarryOwners(BRepBuilderAPI_MakeShape& operation, const TopTools_IndexedMapOfShape& resultFaces) {
  GeomFaceOwners carried;
  for (GeomFaceOwners::Iterator it(faceOwners_); it.More(); it.Next()) {
    const TopoDS_Shape& face = it.Key();
    if (operation.IsDeleted(face)) continue;
    const TopTools_ListOfShape& images = operation.Modified(face);
    if (images.IsEmpty()) {
      if (resultFaces.Contains(face)) carried.Bind(face, it.Value());
      continue;
    }
    for (const TopoDS_Shape& image : images)
      if (image.ShapeType() == TopAbs_FACE && !carried.IsBound(image)) carried.Bind(image, it.Value());
  }
  faceOwners_ = std::move(carried);
}

int GeomBuildState::OwnerOf(const TopoDS_Shape& face) const {
  const int* owner = faceOwners_.Seek(face);
  return owner ? *owner : 0;
}

void GeomBuildState::ClaimNewFaces(const TopoDS_Shape& result, int owner) {
  const TopTools_IndexedMapOfShape faces = FacesOf(result);
  for (int i = 1; i <= faces.Extent(); ++i)
    if (!faceOwners_.IsBound(faces(i))) faceOwners_.Bind(faces(i), owner);
}

}  // namespace sim
