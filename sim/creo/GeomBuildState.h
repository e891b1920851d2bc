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

#include <functional>
#include <map>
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

// Where a face of the solid comes from: the feature that made it and a label
// that names it within that feature however the rest of the model changes:
// the surface of the feature's body it descends from ("b0s3": body 0,
// surface 3), the k-th face an operation generated from the feature's i-th
// generating shape ("g1.0"), or, failing both, the k-th new face ("n2"). The
// modelling algorithms' history carries it from a face to the faces that
// replace it.
struct GeomFaceOrigin {
  int feature = 0;
  std::string label;
};

using GeomFaceOrigins = NCollection_DataMap<TopoDS_Shape, GeomFaceOrigin, TopTools_ShapeMapHasher>;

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
  // bodies). They join the solid when it is next needed, all at once: a
  // compound made anew per body costs time in the size of the whole solid
  // each, so a part of many bodies would take time in the square of them.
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
  // or modified keep their origin, new faces belong to the current feature:
  // those generated from the i-th of `generators` (the shapes the step gave
  // the operation, in the step's order) are labelled by it.
  void Replace(BRepBuilderAPI_MakeShape& operation, const std::vector<TopoDS_Shape>& generators = {});

  // The origin of a face of Solid() (null when none).
  const GeomFaceOrigin* OriginOf(const TopoDS_Shape& face) const { return faceOrigins_.Seek(face); }

 private:
  struct PendingCut {
    int feature = 0;
    std::string body;  // the tool's label within its feature
    TopoDS_Shape tool;
  };

  void JoinIncluded();
  void MakeCuts();
  // Makes the operation's result the solid: the faces' origins are carried
  // over, `label` labels the faces of the result the step brought, and the
  // faces still without an origin are new faces of `owner`.
  void TakeResult(BRepBuilderAPI_MakeShape& operation, int owner,
                  const std::function<void(const TopTools_IndexedMapOfShape&)>& label);
  // The label of the next body the current feature brings.
  std::string NextBody();
  void CarryOrigins(BRepBuilderAPI_MakeShape& operation, const TopTools_IndexedMapOfShape& resultFaces);
  // Labels the faces a body brought into the result (its own faces, or what
  // the operation made of them).
  void LabelBodyFaces(const TopoDS_Shape& body, int feature, const std::string& label,
                      BRepBuilderAPI_MakeShape* operation, const TopTools_IndexedMapOfShape& resultFaces);
  void ClaimNewFaces(const TopoDS_Shape& result, int feature);

  TopoDS_Shape solid_;
  GeomFaceOrigins faceOrigins_;
  std::vector<TopoDS_Shape> included_;  // solids not yet in solid_, in order
  std::vector<PendingCut> cuts_;
  std::map<int, int> bodies_;    // feature -> bodies it brought so far
  std::map<int, int> newFaces_;  // feature -> faces labelled as new so far
};

}  // namespace sim
