// How one surface of a model is presented (internal to sim/creo): its type,
// its parametrisation, its orientation and its extent, built from the
// OpenCASCADE faces that make it up.
//
// Planes, cylinders, cones, tori and spheres (a torus whose first radius is
// 0) keep the face's own surface and report the face's orientation. Cones
// are parametrised by the distance along the axis from the apex, so that the
// radius at v is v tan(alpha). Every other surface is presented in the
// direction of its face (its u reversed when the face is), so that its
// geometric normal points out of the material and its orientation is 1.
#pragma once

#include <Bnd_Box.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <vector>

namespace sim {

class GeomSurfaceForm {
 public:
  // The faces lie on one surface with one orientation.
  static GeomSurfaceForm Of(const std::vector<TopoDS_Face>& faces);

  int Type() const { return type_; }
  // 1 when the geometric normal points out of the material, else -1.
  int Orientation() const { return orientation_; }
  const double* UvMin() const { return uvMin_; }
  const double* UvMax() const { return uvMax_; }
  gp_Pnt XyzMin() const { return box_.CornerMin(); }
  gp_Pnt XyzMax() const { return box_.CornerMax(); }
  // The optimal box of the faces, whose corners XyzMin and XyzMax are; made
  // once, the model's outline is the union of its surfaces' boxes.
  const Bnd_Box& Box() const { return box_; }

  // The presented surface in its own parameters (a cone's v not yet mapped).
  const Handle(Geom_Surface)& Surface() const { return surface_; }
  // The local frame of an analytic, revolved or tabulated surface.
  gp_Ax3 Frame() const;

  void Evaluate(double u, double v, gp_Pnt& point, gp_Vec& du, gp_Vec& dv) const;
  // The unit geometric normal (du x dv); false where it is undefined.
  bool Normal(double u, double v, gp_Vec& normal) const;
  // The parameters of the surface point nearest to the point, within the
  // surface's parameter box.
  bool Project(const gp_Pnt& point, double& u, double& v) const;
  // The NURBS form over the parameter box, in the presented parameters.
  Handle(Geom_BSplineSurface) ToBSpline() const;

 private:
  double NativeV(double v) const { return (v - vShift_) * vScale_; }
  double PresentedV(double nativeV) const { return nativeV / vScale_ + vShift_; }

  int type_ = 0;
  int orientation_ = 1;
  Handle(Geom_Surface) surface_;
  double vShift_ = 0;
  double vScale_ = 1;
  double uvMin_[2]{};
  double uvMax_[2]{};
  Bnd_Box box_;
};

}  // namespace sim
