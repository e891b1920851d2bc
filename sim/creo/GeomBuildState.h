// The OpenCASCADE side of GeomBuild (internal to sim/creo): the solid
// material so far with the owning feature of each face, and the quilts,
// datum curves, points and coordinate systems in the order features made
// them.
#pragma once

#include <BRepBuilderAPI_MakeShape.hxx>
#include <NCollection_DataMap.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pnt.hxx>

#include <string>
#include <vector>

namespace sim {

// A quilt (a shell or a compound of faces) or a datum curve (an edge, or a
// wire whose edges are the components of a composite curve).
struct GeomOwnedShape {
  int feature = 0;
  TopoDS_Shape shape;
  std::u16string name;
};

struct GeomOwnedPoint {
  int feature = 0;
  gp_Pnt point;
  std::u16string name;
};

struct GeomOwnedCsys {
  int feature = 0;
  gp_Ax2 frame;
  std::u16string name;
};

using GeomFaceOwners = NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher>;

class GeomBuildState {
 public:
  int feature = 0;
  std::vector<GeomOwnedShape> quilts;
  std::vector<GeomOwnedShape> curves;
  std::vector<GeomOwnedPoint> points;
  std::vector<GeomOwnedCsys> csys;

  // Adds material: the first body becomes the solid, later ones are fused
  // (a body apart from the rest stays a separate solid of the part).
  void Unite(const TopoDS_Shape& body);
  // Adds solids as they are, without fusing them with the rest (imported
  // bodies).
  void Include(const TopoDS_Shape& solids);
  // Removes the tool's volume from the solid. Consecutive cuts are made
  // together in one operation when the solid is next needed: one cut per
  // tool costs time in the size of the whole solid each, so a part of many
  // holes would take time in the square of its faces.
  void Subtract(const TopoDS_Shape& tool);
  // The material so far (null, a solid, or a compound of possibly disjoint
  // solids), with every cut asked for made.
  const TopoDS_Shape& Solid();
  // Takes the result of an operation that was made on Solid(); faces it kept
  // or modified keep their feature, new faces belong to the current feature.
  void Replace(BRepBuilderAPI_MakeShape& operation);

  // The feature that made the face of Solid() (0 when none).
  int OwnerOf(const TopoDS_Shape& face) const;

 private:
  struct PendingCut {
    int feature = 0;
    TopoDS_Shape tool;
  };

  void MakeCuts();
  void CarryOwners(BRepBuilderAPI_MakeShape& operation, const TopTools_IndexedMapOfShape& resultFaces);
  void ClaimNewFaces(const TopoDS_Shape& result, int owner);

  TopoDS_Shape solid_;
  GeomFaceOwners faceOwners_;
  std::vector<PendingCut> cuts_;
};

}  // namespace sim
