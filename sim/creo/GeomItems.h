// The geometry items of a model as the TOOLKIT's handles point at them
// (internal to sim/creo). A GeomModel owns them and never frees one before
// it dies: an item that a regeneration removes is only marked gone, so a
// handle kept across the regeneration never dangles.
#pragma once

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pnt.hxx>

#include <string>
#include <vector>

#include "creo/Handles.h"
#include "sim/creo/GeomCurveForm.h"
#include "sim/creo/GeomSurfaceForm.h"

namespace sim {
class GeomModel;
}

// What every identified geometry item has.
struct GeomItemBase {
  int id = 0;
  int feature = 0;  // the feature that made it
  bool alive = true;
  sim::GeomModel* model = nullptr;
  std::u16string name;
};

// One use of an edge in a contour, with the direction the contour runs it:
// 1 along the edge, -1 against it.
struct GeomEdgeUse {
  ProEdgeObject* edge = nullptr;
  int direction = 1;
};

struct ProContourObject {
  ProSurfaceObject* surface = nullptr;
  TopoDS_Face face;  // the face piece whose boundary it is
  TopoDS_Wire wire;
  int traversal = 0;  // PRO_CONTOUR_OUTER or PRO_CONTOUR_INNER
  size_t index = 0;   // its place in its surface's contours while current
  ProContourObject* container = nullptr;  // for an inner contour: the outer one of its face piece
  std::vector<GeomEdgeUse> edges;         // in the order the contour runs
};

struct ProSurfaceObject : GeomItemBase {
  ProQuiltObject* quilt = nullptr;  // null for a surface of the solid
  std::vector<TopoDS_Face> faces;   // its face pieces, as oriented in their shell
  sim::GeomSurfaceForm form;
  std::vector<ProContourObject*> contours;  // outer contour of each piece, then the pieces' inner ones
};

struct ProEdgeObject : GeomItemBase {
  TopoDS_Edge edge;  // in its own direction
  sim::GeomCurveForm form;
  std::vector<ProSurfaceObject*> surfaces;  // the one or two it borders
  std::vector<int> directions;              // per surface: its direction in the first contour there, 0 if none
  TopoDS_Vertex start;
  TopoDS_Vertex end;
};

struct ProQuiltObject : GeomItemBase {
  std::vector<ProSurfaceObject*> surfaces;
};

struct ProCurveObject : GeomItemBase {
  TopoDS_Edge edge;  // a simple curve, oriented the way it runs
  sim::GeomCurveForm form;
  std::vector<ProCurveObject*> components;  // a composite curve's, in order
  std::vector<bool> flipped;
  bool composite = false;
};

struct ProPointObject : GeomItemBase {
  gp_Pnt point;
};

struct ProCsysObject : GeomItemBase {
  gp_Ax2 frame;
};
