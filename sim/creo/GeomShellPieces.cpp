/*
 * Splits a shell's faces into pieces joined through shared edges, using a union-find over face
 * indices, and tells whether a closed set of faces bounds material from outside by building a
 * solid from them and classifying a point at infinity.
 */
#include "sim/creo/GeomShellPieces.h"

#include <BRepClass3d_SolidClassifier.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <NCollection_DataMap.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Solid.hxx>

#include <algorithm>
#include <numeric>

namespace sim {
namespace {

// Sets of indices joined as the faces are found to meet.
class DisjointSets {
 public:
  explicit DisjointSets(int count) : parent_(static_cast<size_t>(count)) {
    std::iota(parent_.begin(), parent_.end(), 0);
  }
  int Find(int i) {
    while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
    return i;
  }
  void Join(int a, int b) {
    a = Find(a);
    b = Find(b);
    // The lower index always becomes the root, so the root of a set is its lowest face index.
    if (a != b) parent_[std::max(a, b)] = std::min(a, b);
  }

 private:
  std::vector<int> parent_;
};

}  // namespace

std::vector<std::vector<TopoDS_Face>> ConnectedFaceSets(const TopoDS_Shell& shell) {
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shell, TopAbs_FACE, faces);
  DisjointSets sets(faces.Extent());
  NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher> faceOfEdge;
  for (int f = 0; f < faces.Extent(); ++f) {
    for (TopExp_Explorer it(faces(f + 1), TopAbs_EDGE); it.More(); it.Next()) {
      // Degenerated edges are skipped, so faces that meet only at a collapsed edge stay in
      // separate pieces.
      if (BRep_Tool::Degenerated(TopoDS::Edge(it.Current()))) continue;
      // The first face to reach an edge binds it; each later face with the same edge, found by the
      // hasher regardless of orientation, is joined to that first face.
      if (const int* other = faceOfEdge.Seek(it.Current()))
        sets.Join(f, *other);
      else
        faceOfEdge.Bind(it.Current(), f);
    }
  }
  std::vector<std::vector<TopoDS_Face>> pieces;
  // Maps each root to its piece index, which is made at the first face of that root, so the pieces
  // come in the order of their first faces.
  std::vector<int> pieceOfRoot(static_cast<size_t>(faces.Extent()), -1);
  for (int f = 0; f < faces.Extent(); ++f) {
    int& piece = pieceOfRoot[sets.Find(f)];
    if (piece < 0) {
      piece = static_cast<int>(pieces.size());
      pieces.emplace_back();
    }
    pieces[piece].push_back(TopoDS::Face(faces(f + 1)));
  }
  return pieces;
}

bool BoundsFromOutside(const std::vector<TopoDS_Face>& faces) {
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  for (const TopoDS_Face& face : faces) builder.Add(shell, face);
  // Marking the shell closed lets the classifier treat it as the boundary of the solid.
  shell.Closed(true);
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  builder.Add(solid, shell);
  BRepClass3d_SolidClassifier classifier(solid);
  // A point at infinity that classifies as OUT means the far space lies outside, so the faces
  // bound material rather than a void.
  classifier.PerformInfinitePoint(Precision::Confusion());
  return classifier.State() == TopAbs_OUT;
}

}  // namespace sim
