// What the geometry tests share: a fresh session per test, the TOOLKIT's
// view of a model gathered through its visits, and OpenCASCADE's view of a
// shape to hold it against.
#pragma once

#include "sim/creo/Model.h"  // first: its Handle() is also an OpenCASCADE macro

#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "creo/Toolkit.h"
#include "sim/creo/Session.h"

namespace sim {

class GeomTest : public ::testing::Test {
 protected:
  void SetUp() override { Session::Reset(); }
  void TearDown() override { Session::Reset(); }
};

inline ProMdl MdlOf(Model& model) { return static_cast<ProMdl>(&model); }
inline std::string DataFile(const char* name) { return std::string(std::getenv("QX_TEST_DATA")) + "/" + name; }

std::vector<ProSurface> SolidSurfaces(ProMdl model);
std::vector<ProQuilt> Quilts(ProMdl model);
std::vector<ProSurface> QuiltSurfaces(ProQuilt quilt);
std::vector<ProContour> Contours(ProSurface surface);
std::vector<ProEdge> ContourEdges(ProSurface surface, ProContour contour);
// Every edge of the surfaces, once.
std::vector<ProEdge> EdgesOf(const std::vector<ProSurface>& surfaces);
int IdOf(ProSurface surface);
int IdOf(ProEdge edge);

// Counts, kinds and measures as the TOOLKIT reports them, or as
// OpenCASCADE finds them in a shape. A face is a surface's piece bounded by
// one outer contour (a surface that an operation cut in two has two); kinds
// are counted per face as TOOLKIT types, a sphere as a torus.
struct TopologyView {
  std::map<int, int> surfaceTypes;  // type -> faces
  int faces = 0;
  int edges = 0;
  int vertices = 0;
  double area = 0;
};
TopologyView ToolkitView(const std::vector<ProSurface>& surfaces);
TopologyView OccView(const TopoDS_Shape& shape);

// How far a point lies from a surface's faces, and the outward normal
// OpenCASCADE gives at the nearest of them.
struct OnFace {
  double distance = INFINITY;
  gp_Vec outward;
};
OnFace Locate(ProSurface surface, const gp_Pnt& point);

// A part made from a STEP file's part product, one feature per body, shell
// or wire, as the session opens it.
Model& OpenStepPart(const std::string& path);

}  // namespace sim
