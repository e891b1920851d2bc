#include "sim/creo/GeomMassProperties.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Mat.hxx>
#include <gp_Trsf.hxx>

namespace sim {

GeomMassProperties ComputeMassProperties(const std::vector<GeomMassBody>& bodies, const gp_Ax3& frame) {
  GeomMassProperties out;
  gp_Trsf toFrame;
  toFrame.SetTransformation(frame);
  GProp_GProps weighted(gp::Origin());
  double mass = 0;
  bool any = false;
  for (const GeomMassBody& body : bodies) {
    if (body.solid.IsNull() || !TopExp_Explorer(body.solid, TopAbs_SOLID).More()) continue;
    const TopoDS_Shape local = body.solid.Moved(TopLoc_Location(toFrame));
    GProp_GProps volume;
    BRepGProp::VolumeProperties(local, volume, 1e-9, true);
    GProp_GProps surface;
    BRepGProp::SurfaceProperties(local, surface, 1e-9, true);
    out.volume += volume.Mass();
    out.surfaceArea += surface.Mass();
    mass += volume.Mass() * body.density;
    weighted.Add(volume, body.density != 0 ? body.density : 1.0);
    any = true;
  }
  out.mass = mass;
  if (bodies.size() == 1)
    out.density = bodies.front().density;
  else if (out.volume > 0)
    out.density = mass / out.volume;
  if (!any) return out;

  const double weight = weighted.Mass();
  const gp_Pnt g = weighted.CentreOfMass();
  const double c[3] = {g.X(), g.Y(), g.Z()};
  const gp_Mat central = weighted.MatrixOfInertia();  // at the centre, products negated
  for (int i = 0; i < 3; ++i) {
    out.centreOfGravity[i] = c[i];
    for (int j = 0; j < 3; ++j) {
      const double atCentre = central(i + 1, j + 1);
      out.cgInertiaTensor[i][j] = atCentre;
      // Moved to the frame's origin: I + m (|c|^2 delta - c c^T).
      const double shift = weight * ((i == j ? c[0] * c[0] + c[1] * c[1] + c[2] * c[2] : 0) - c[i] * c[j]);
      out.frameInertiaTensor[i][j] = atCentre + shift;
      out.frameInertia[i][j] = i == j ? out.frameInertiaTensor[i][j] : -out.frameInertiaTensor[i][j];
    }
  }
  const GProp_PrincipalProps principal = weighted.PrincipalProperties();
  principal.Moments(out.principalMoments[0], out.principalMoments[1], out.principalMoments[2]);
  const gp_Vec axes[3] = {principal.FirstAxisOfInertia(), principal.SecondAxisOfInertia(), principal.ThirdAxisOfInertia()};
  for (int k = 0; k < 3; ++k) {
    out.principalAxes[k][0] = axes[k].X();
    out.principalAxes[k][1] = axes[k].Y();
    out.principalAxes[k][2] = axes[k].Z();
  }
  return out;
}

}  // namespace sim
