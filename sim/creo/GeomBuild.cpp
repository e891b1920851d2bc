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

GeomBuild::GeomBuild() : state_(std::make_unique<GeomBuildState>()) {}
GeomBuild::~GeomBuild() = default;
GeomBuild::GeomBuild(GeomBuild&&) noexcept = default;
GeomBuild& GeomBuild::operator=(GeomBuild&&) noexcept = default;

void GeomBuild::BeginFeature(int featureId) { state_->feature = featureId; }
int GeomBuild::CurrentFeature() const { return state_->feature; }

void GeomBuildState::Unite(const TopoDS_Shape& body) {
  if (body.IsNull()) throw GeomError("no body to add");
  if (solid.IsNull()) {
    solid = body;
    ClaimNewFaces(solid);
    return;
  }
  BRepAlgoAPI_Fuse fuse(solid, body);
  Replace(fuse);
}

void GeomBuildState::Include(const TopoDS_Shape& solids) {
  TopoDS_Compound all;
  BRep_Builder builder;
  builder.MakeCompound(all);
  if (!solid.IsNull())
    for (TopExp_Explorer it(solid, TopAbs_SOLID); it.More(); it.Next()) builder.Add(all, it.Current());
  for (TopExp_Explorer it(solids, TopAbs_SOLID); it.More(); it.Next()) builder.Add(all, it.Current());
  solid = all;
  ClaimNewFaces(solid);
}

void GeomBuildState::Subtract(const TopoDS_Shape& tool) {
  if (solid.IsNull()) throw GeomError("nothing to cut from");
  BRepAlgoAPI_Cut cut(solid, tool);
  Replace(cut);
}

void GeomBuildState::Replace(BRepBuilderAPI_MakeShape& operation) {
  if (!operation.IsDone()) throw GeomError("the operation failed");
  const TopoDS_Shape result = operation.Shape();
  if (result.IsNull()) throw GeomError("the operation made nothing");

  TopTools_IndexedMapOfShape resultFaces;
  TopExp::MapShapes(result, TopAbs_FACE, resultFaces);
  GeomFaceOwners carried;
  for (GeomFaceOwners::Iterator it(faceOwners); it.More(); it.Next()) {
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
  faceOwners = std::move(carried);
  solid = result;
  ClaimNewFaces(solid);
}

int GeomBuildState::OwnerOf(const TopoDS_Shape& face) const {
  const int* owner = faceOwners.Seek(face);
  return owner ? *owner : 0;
}

void GeomBuildState::ClaimNewFaces(const TopoDS_Shape& result) {
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(result, TopAbs_FACE, faces);
  for (int i = 1; i <= faces.Extent(); ++i)
    if (!faceOwners.IsBound(faces(i))) faceOwners.Bind(faces(i), feature);
}

}  // namespace sim
