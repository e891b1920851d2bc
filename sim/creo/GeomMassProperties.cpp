#include "sim/creo/GeomMassProperties.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Mat.hxx>
#include <gp_Trsf.hxx>

namespace sim {

GeomMassProperties ComputeMassProperties(const TopoDS_Shape& solid, double density, const gp_Ax3& frame) {
  GeomMassProperties out;
  out.density = density;
  if (solid.IsNull() || !TopExp_Explorer(solid, TopAbs_SOLID).More()) return out;

  gp_Trsf toFrame;
  toFrame.SetTransformation(frame);
  const TopoDS_Shape local = solid.Moved(TopLoc_Location(toFrame));

  GProp_GProps volume;
  BRepGProp::VolumeProperties(local, volume, 1e-9, true);
  GProp_GProps surface;
  BRepGProp::SurfaceProperties(local, surface, 1e-9, true);
  const double scale = density != 0 ? density : 1.0;

  out.volume = volume.Mass();
  out.surfaceArea = surface.Mass();
  out.mass = out.volume * density;
  const gp_Pnt g = volume.CentreOfMass();
  const double c[3] = {g.X(), g.Y(), g.Z()};
  const gp_Mat central = volume.MatrixOfInertia();  // at the centre, products negated
  for (int i = 0; i < 3; ++i) {
    out.centreOfGravity[i] = c[i];
    for (int j = 0; j < 3; ++j) {
      const double atCentre = central(i + 1, j + 1) * scale;
      out.cgInertiaTensor[i][j] = atCentre;
      // Moved to the frame's origin: I + m (|c|^2 delta - c c^T).
      const double shift = out.volume * scale * ((i == j ? c[0] * c[0] + c[1] * c[1] + c[2] * c[2] : 0) - c[i] * c[j]);
      out.frameInertiaTensor[i][j] = atCentre + shift;
      out.frameInertia[i][j] = i == j ? out.frameInertiaTensor[i][j] : -out.frameInertiaTensor[i][j];
    }
  }
  const GProp_PrincipalProps principal = volume.PrincipalProperties();
  principal.Moments(out.principalMoments[0], out.principalMoments[1], out.principalMoments[2]);
  const gp_Vec axes[3] = {principal.FirstAxisOfInertia(), principal.SecondAxisOfInertia(), principal.ThirdAxisOfInertia()};
  for (int k = 0; k < 3; ++k) {
    out.principalMoments[k] *= scale;
    out.principalAxes[k][0] = axes[k].X();
    out.principalAxes[k][1] = axes[k].Y();
    out.principalAxes[k][2] = axes[k].Z();
  }
  return out;
}

}  // namespace sim
