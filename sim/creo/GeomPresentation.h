// The topology of a regenerated model as the CAD program shows it (internal
// to sim/creo), before ids are given: closed faces split in two along their
// period, faces grouped into surfaces, contours with their edges in order,
// edges by the surfaces they border, shells and voids, quilts, datum curves,
// points and coordinate systems, each with a key that names it across
// regenerations: a surface by the origin of its faces (GeomFaceOrigin), an
// edge by the surfaces it borders.
#pragma once

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pnt.hxx>

#include <string>
#include <vector>

#include "sim/creo/GeomCurveForm.h"
#include "sim/creo/GeomSurfaceForm.h"

namespace sim {

class GeomBuildState;

struct GeomStagedContour {
  TopoDS_Face face;
  TopoDS_Wire wire;
  bool outer = false;
  int container = -1;                 // index of the outer contour of its piece, in the surface's list
  std::vector<int> edges;             // indices into edges
  std::vector<int> directions;        // 1 or -1 per edge
};

struct GeomStagedSurface {
  std::string key;
  int feature = 0;
  int quilt = -1;  // index into quilts, -1 for the solid
  std::vector<TopoDS_Face> faces;
  GeomSurfaceForm form;
  std::vector<GeomStagedContour> contours;
};

struct GeomStagedEdge {
  std::string key;
  TopoDS_Edge edge;  // forward
  GeomCurveForm form;
  std::vector<int> surfaces;
};

struct GeomStagedQuilt {
  std::string key;
  int feature = 0;
  std::u16string name;
  std::vector<int> surfaces;
};

struct GeomStagedCurve {
  std::string key;
  int feature = 0;
  std::u16string name;
  TopoDS_Edge edge;                   // a simple curve
  GeomCurveForm form;
  std::vector<int> components;        // a composite's: indices into curves
  std::vector<bool> flipped;
  bool composite = false;
  bool component = false;             // only reached through its composite
};

struct GeomStagedPoint {
  std::string key;
  int feature = 0;
  std::u16string name;
  gp_Pnt point;
};

struct GeomStagedCsys {
  std::string key;
  int feature = 0;
  std::u16string name;
  gp_Ax2 frame;
};

struct GeomStagedShell {
  bool outer = true;
  std::vector<std::pair<int, int>> faces;  // (surface index, outer contour index in that surface)
};

struct GeomPresentation {
  TopoDS_Shape solid;                  // after the closed-face split
  std::vector<TopoDS_Shape> quiltShapes;
  std::vector<GeomStagedSurface> surfaces;  // the solid's first, then each quilt's
  std::vector<GeomStagedEdge> edges;
  std::vector<GeomStagedQuilt> quilts;
  std::vector<GeomStagedCurve> curves;
  std::vector<GeomStagedPoint> points;
  std::vector<GeomStagedCsys> csys;
  std::vector<GeomStagedShell> shells;

  // Makes the cuts the build still holds; throws GeomError when a shape
  // can't be made or presented.
  static GeomPresentation Of(GeomBuildState& build);
};

// A closed face split in two along its period; no seam edges remain.
TopoDS_Shape SplitClosedFaces(const TopoDS_Shape& shape);

}  // namespace sim
