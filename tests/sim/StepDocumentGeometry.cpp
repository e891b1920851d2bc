/*
 * Turns a read STEP document into text, so that two reads can be compared line by line. The
 * document's length unit and root come first. Each product then gets its feature kinds and each
 * component's placement matrix. Each part that is not an assembly has its features replayed into a
 * fresh model by StepPartModel, and PartGeometry describes what that model holds: the solid's
 * volume, face count, area, area-weighted facing and bounding box; each quilt likewise; curve
 * lengths and end points; and coordinate system frames. Every number passes through Number, so the
 * same values always print the same way.
 */
#include "tests/sim/StepDocumentGeometry.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

#include <cmath>
#include <cstdio>

#include "platform/TextConversion.h"
#include "sim/creo/GeomBuild.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/ImportedFeatureStep.h"

namespace sim {
using namespace simstep;
namespace {

// To a millionth: what the reader computes the same way each time.
std::string Number(double value) {
  char text[64];
  // Rounding to a millionth can leave a negative zero, for example -1e-9 rounds to -0.0. Adding
  // 0.0 turns it into +0.0, so the text shows "0.000000" rather than "-0.000000".
  std::snprintf(text, sizeof text, "%.6f", std::round(value * 1e6) / 1e6 + 0.0);
  return text;
}

std::string Point(const gp_XYZ& p) { return "(" + Number(p.X()) + " " + Number(p.Y()) + " " + Number(p.Z()) + ")"; }

std::string Box(const TopoDS_Shape& shape) {
  Bnd_Box box;
  // The two false flags leave out the mesh and the shape tolerances, so the box follows the exact
  // geometry rather than a tolerance-widened one.
  BRepBndLib::AddOptimal(shape, box, false, false);
  // A shape with no geometry leaves the box void and has no corners to print.
  if (box.IsVoid()) return "box void";
  return "box " + Point(box.CornerMin().XYZ()) + "-" + Point(box.CornerMax().XYZ());
}

// The faces' normals at their middles, weighted by their areas, as the
// faces are oriented: a face that turns over changes it.
gp_XYZ FacingOf(const TopoDS_Shape& shape) {
  gp_XYZ sum(0, 0, 0);
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
    const TopoDS_Face face = TopoDS::Face(it.Current());
    const BRepAdaptor_Surface surface(face);
    // The face is sampled at the middle of its surface's parameter ranges in u and v.
    const double u = (surface.FirstUParameter() + surface.LastUParameter()) / 2;
    const double v = (surface.FirstVParameter() + surface.LastVParameter()) / 2;
    // The first-derivative properties are taken at that point with a resolution of 1e-9. A face
    // whose normal is undefined there, such as a degenerate point, adds nothing to the sum.
    BRepLProp_SLProps props(surface, u, v, 1, 1e-9);
    if (!props.IsNormalDefined()) continue;
    gp_XYZ normal = props.Normal().XYZ();
    // The surface normal ignores how the face is used, so a reversed face's normal is flipped to
    // point the way the shape uses it.
    if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
    GProp_GProps area;
    BRepGProp::SurfaceProperties(face, area);
    // Weighting by area makes opposite faces cancel: a closed box sums to about zero, while a
    // single sheet sums to its area times its normal and changes sign when turned over.
    sum += normal * area.Mass();
  }
  return sum;
}

std::string Surfaces(const TopoDS_Shape& shape) {
  int faces = 0;
  // The explorer reaches a face once for each time the shape uses it, so this count is of uses
  // rather than of distinct faces.
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) ++faces;
  GProp_GProps area;
  BRepGProp::SurfaceProperties(shape, area);
  return std::to_string(faces) + " faces, area " + Number(area.Mass()) + ", facing " + Point(FacingOf(shape)) +
         ", " + Box(shape);
}

std::string Curve(const TopoDS_Edge& edge) {
  if (edge.IsNull()) return "curve of no edge";
  const BRepAdaptor_Curve curve(edge);
  TopoDS_Vertex first, last;
  TopExp::Vertices(edge, first, last, true);
  std::string text = "curve, length " + Number(GCPnts_AbscissaPoint::Length(curve));
  if (!first.IsNull() && !last.IsNull())
    text += ", from " + Point(BRep_Tool::Pnt(first).XYZ()) + " to " + Point(BRep_Tool::Pnt(last).XYZ());
  return text;
}

std::string PartGeometry(const StepProduct& part) {
  // Each call rebuilds the part from its features, so the text describes what the session would
  // build, not what the reader handed over.
  const std::unique_ptr<GeomModel> model = StepPartModel(part);
  const GeomModelState& state = model->State();
  std::string text;
  // A part made only of quilts, curves or coordinate systems has a null solid, and that line is
  // left out.
  if (!state.solid.IsNull()) {
    GProp_GProps volume;
    BRepGProp::VolumeProperties(state.solid, volume);
    text += "  solid: " + std::to_string(state.solidSurfaces.size()) + " surfaces, volume " +
            Number(volume.Mass()) + ", " + Surfaces(state.solid) + "\n";
  }
  for (const TopoDS_Shape& quilt : state.quiltShapes) text += "  quilt: " + Surfaces(quilt) + "\n";
  for (const ProCurveObject* curve : state.curves) {
    // A composite curve has no single edge to describe: its header line gives the component count,
    // and each component follows indented.
    if (!curve->composite) {
      text += "  " + Curve(curve->edge) + "\n";
      continue;
    }
    text += "  composite of " + std::to_string(curve->components.size()) + ":\n";
    for (const ProCurveObject* component : curve->components) text += "    " + Curve(component->edge) + "\n";
  }
  for (const ProCsysObject* csys : state.csys) {
    text += "  csys at " + Point(csys->frame.Location().XYZ()) + " x " + Point(csys->frame.XDirection().XYZ()) +
            " z " + Point(csys->frame.Direction().XYZ()) + "\n";
  }
  return text;
}

}  // namespace

std::unique_ptr<GeomModel> StepPartModel(const StepProduct& part) {
  // The model's id source starts at 1 and counts up for each call; the mutable lambda keeps the
  // counter in its own copy.
  auto model = std::make_unique<GeomModel>([counter = 0]() mutable { return ++counter; });
  GeomBuild build;
  for (std::size_t i = 0; i < part.features.size(); ++i) {
    // Features are numbered from 1 by their position in the part.
    build.BeginFeature(static_cast<int>(i) + 1);
    // ImportedFeatureStep returns a step for the feature, which is then applied to the build with
    // an empty second argument.
    ImportedFeatureStep(part.features[i])(build, {});
  }
  // The model adopts the build only after every feature has been added.
  model->Adopt(std::move(build));
  return model;
}

std::string StepDocumentGeometry(const StepDocument& document) {
  std::string text = "unit " + platform::ToUtf8(document.lengthUnit) + ", root " +
                     std::to_string(document.root) + "\n";
  for (std::size_t p = 0; p < document.products.size(); ++p) {
    const StepProduct& product = document.products[p];
    // Feature kinds print as the enum's integer values, so reordering the enum changes this text.
    text += "product " + std::to_string(p) + (product.assembly ? " (assembly)" : "") + ": features";
    for (const StepFeature& feature : product.features) text += " " + std::to_string(static_cast<int>(feature.kind));
    text += "\n";
    for (const StepComponent& component : product.components) {
      text += "  component of product " + std::to_string(component.product) + ", placed";
      // The placement prints row by row, each value rounded like every other number.
      for (const auto& row : component.transform)
        for (const double value : row) text += " " + Number(value);
      text += "\n";
    }
    // An assembly's geometry lies in its components' products, which get their own lines.
    if (!product.assembly) text += PartGeometry(product);
  }
  return text;
}

}  // namespace sim
