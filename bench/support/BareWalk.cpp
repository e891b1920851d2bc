/*
 * Evaluates each solid face's surface and each edge's curve once, and sums coordinates so that the
 * work stays observable.
 */
#include "bench/support/BareWalk.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>

namespace bench {

double WalkOnce(const sim::GeomModelState& geometry) {
  double sum = 0;
  for (const ProSurfaceObject* surface : geometry.solidSurfaces)
    for (const TopoDS_Face& face : surface->faces) {
      const BRepAdaptor_Surface adaptor(face);
      gp_Pnt point;
      gp_Vec du, dv;
      // Takes the point and first derivatives at the centre of the face's parameter bounds: U in
      // [0, 4] and V in [0, 2] give (2, 1).
      adaptor.D1((adaptor.FirstUParameter() + adaptor.LastUParameter()) / 2,
                 (adaptor.FirstVParameter() + adaptor.LastVParameter()) / 2, point, du, dv);
      sum += point.X() + du.X() + dv.Y();
    }
  for (const ProEdgeObject* edge : geometry.edges) {
    const BRepAdaptor_Curve adaptor(edge->edge);
    gp_Pnt point;
    gp_Vec tangent;
    adaptor.D1((adaptor.FirstParameter() + adaptor.LastParameter()) / 2, point, tangent);
    sum += point.X() + tangent.X();
  }
  return sum;
}

}  // namespace bench
