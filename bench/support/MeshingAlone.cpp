/*
 * Runs OpenCASCADE's incremental mesher once on a shape at the transfer's facet quality, with
 * faces meshed in parallel.
 */
#include "bench/support/MeshingAlone.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>

#include "sim/creo/GeomMesh.h"
#include "transfer/FacetQuality.h"

namespace bench {

bool MeshAlone(const TopoDS_Shape& shape, int geometryMode) {
  using namespace facet_quality;
  // Mode 1 takes the per-surface quality; any other mode takes the whole-part one.
  const sim::GeomMeshQuality quality = geometryMode == 1 ? sim::GeomMeshQuality{kSurfaceChordHeight, kSurfaceAngleControl}
                                                         : sim::GeomMeshQuality{kPartChordHeight, kPartAngleControl};
  BRepMesh_IncrementalMesh mesh(shape, quality.chordHeight, false, sim::AngularDeflection(quality.angleControl), true);
  const bool done = mesh.IsDone();
  // Removing the triangulation makes the next call mesh from scratch.
  BRepTools::Clean(shape);
  return done;
}

}  // namespace bench
