#include "bench/support/MeshingAlone.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>

#include "sim/creo/GeomMesh.h"

namespace bench {

bool MeshAlone(const TopoDS_Shape& shape, int geometryMode) {
  const sim::GeomMeshQuality quality =
      geometryMode == 1 ? sim::GeomMeshQuality{5.0, 0.65} : sim::GeomMeshQuality{2.0, 0.55};
  BRepMesh_IncrementalMesh mesh(shape, quality.chordHeight, false, sim::AngularDeflection(quality.angleControl), true);
  const bool done = mesh.IsDone();
  BRepTools::Clean(shape);
  return done;
}

}  // namespace bench
