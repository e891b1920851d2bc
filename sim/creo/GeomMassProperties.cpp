/*
 * Gives mass properties of several bodies in one frame's coordinates. Each body that holds a solid
 * is moved into the frame, and all of them are integrated together by IntegrateShapes. Their
 * volume integrals are then added with density weights into one GProp_GProps, whose mass, centre,
 * inertia matrix and principal properties fill the result.
 */
#include "sim/creo/GeomMassProperties.h"

#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Mat.hxx>
#include <gp_Trsf.hxx>

#include "sim/creo/GeomIntegrals.h"

namespace sim {

GeomMassProperties ComputeMassProperties(const std::vector<GeomMassBody>& bodies, const gp_Ax3& frame) {
  GeomMassProperties out;
  gp_Trsf toFrame;
  // The transformation takes global coordinates into the frame's, so the moved shapes are measured
  // from the frame's origin and axes.
  toFrame.SetTransformation(frame);
  std::vector<const GeomMassBody*> solids;
  std::vector<TopoDS_Shape> locals;
  for (const GeomMassBody& body : bodies) {
    // Null shapes and shapes with no solid inside (a lone shell, say) are skipped. They add
    // neither volume nor area.
    if (body.solid.IsNull() || !TopExp_Explorer(body.solid, TopAbs_SOLID).More()) continue;
    solids.push_back(&body);
    locals.push_back(body.solid.Moved(TopLoc_Location(toFrame)));
  }
  const std::vector<GeomIntegrals> integrals = IntegrateShapes(locals, 1e-9);
  GProp_GProps weighted(gp::Origin());
  double mass = 0;
  for (size_t k = 0; k < solids.size(); ++k) {
    const GProp_GProps& volume = integrals[k].volume;
    const double density = solids[k]->density;
    out.volume += volume.Mass();
    out.surfaceArea += integrals[k].surface.Mass();
    mass += volume.Mass() * density;
    // A zero density weighs as 1. For example, a body of volume 2 and density 0 adds 0 to mass but
    // 2 to the weight used for the inertia.
    weighted.Add(volume, density != 0 ? density : 1.0);
  }
  out.mass = mass;
  // A single body keeps its own density even if it was skipped. Several bodies get their mass over
  // their volume: volumes 1 and 1 at densities 1 and 3 give 4 / 2 = 2.
  if (bodies.size() == 1)
    out.density = bodies.front().density;
  else if (out.volume > 0)
    out.density = mass / out.volume;
  // With no solids, the centre, tensors and principal values all stay zero.
  if (solids.empty()) return out;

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
      // Parallel-axis shift. For example, with weight 2 and centre (1, 0, 0), xx gains 0, yy and
      // zz gain 2 each, and every product term gains 0.
      out.frameInertiaTensor[i][j] = atCentre + shift;
      // The second moments keep the tensor's diagonal but flip the sign of the products back to
      // positive.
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
