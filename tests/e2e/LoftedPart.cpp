#include "LoftedPart.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRep_Builder.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopoDS_Compound.hxx>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <stdexcept>

#include "tests/common/StepPartWriting.h"

namespace {

// The point at `step` of `steps` around a wavy ring at height z, the wave
// turned by `phase`: no two sections of a solid alike.
gp_Pnt RingPoint(double x, double y, double z, int step, int steps, double phase) {
  const double angle = 2 * M_PI * step / steps;
  const double radius = 4 + 0.6 * std::sin(5 * angle + phase + z) + 0.3 * std::cos(3 * angle - z);
  return gp_Pnt(x + radius * std::cos(angle), y + radius * std::sin(angle), z);
}

// Half the ring from `first` on, as a B-spline through its points. Two
// halves make a section: a closed one would be read as a periodic surface,
// with a warning for each.
TopoDS_Edge HalfRing(double x, double y, double z, int first, double phase) {
  constexpr int kSteps = 16;
  const Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, kSteps / 2 + 1);
  for (int k = 0; k <= kSteps / 2; ++k) points->SetValue(k + 1, RingPoint(x, y, z, first + k, kSteps, phase));
  GeomAPI_Interpolate curve(points, false, 1e-7);
  curve.Perform();
  return BRepBuilderAPI_MakeEdge(curve.Curve()).Edge();
}

TopoDS_Shape LoftedSolid(double x, double y, double phase) {
  BRepOffsetAPI_ThruSections loft(true, false);
  for (int k = 0; k < 4; ++k)
    loft.AddWire(BRepBuilderAPI_MakeWire(HalfRing(x, y, 2.0 * k, 0, phase), HalfRing(x, y, 2.0 * k, 8, phase)).Wire());
  loft.Build();
  if (!loft.IsDone()) throw std::runtime_error("a solid of the lofted part could not be made");
  return loft.Shape();
}

bool Write(const std::string& file, int solids) {
  BRep_Builder builder;
  TopoDS_Compound all;
  builder.MakeCompound(all);
  for (int s = 0; s < solids; ++s) builder.Add(all, LoftedSolid(12.0 * (s % 8), 12.0 * (s / 8), s));
  return WriteStepPart(all, "Part1", file);
}

}  // namespace

void WriteLoftedPart(const std::string& file, int solids) {
  // In a process of its own: what OpenCASCADE's STEP writer keeps allocated
  // when it is done would be the test's leak under the leak checker.
  const pid_t writer = ::fork();
  if (writer == 0) {
    bool written = false;
    try {
      written = Write(file, solids);
    } catch (...) {
    }
    ::_exit(written ? 0 : 1);
  }
  int status = 0;
  while (writer > 0 && ::waitpid(writer, &status, 0) < 0 && errno == EINTR) {
  }
  if (writer < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("the lofted part could not be written to " + file);
}
