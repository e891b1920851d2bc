#include "sim/creo/GeomIntegrals.h"

#include <BRepGProp.hxx>
#include <BRepGProp_Domain.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepGProp_Sinert.hxx>
#include <BRepGProp_Vinert.hxx>
#include <BRep_Tool.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>

#include <optional>

#include "sim/creo/ParallelFor.h"

namespace sim {
namespace {

// One face's integral about a point, the way BRepGProp makes it.
struct FaceTask {
  TopoDS_Face face;
  gp_Pnt location;
  bool volume = true;
};

struct FaceResult {
  GProp_GProps props;
  double error = 0;
};

// A shape's faces as BRepGProp visits them; empty (nullopt) when the shape
// takes a path of BRepGProp that is not replayed here (a face without a
// surface, a shell without vertices), and the library itself integrates it.
struct ShapePlan {
  gp_Pnt origin;
  std::optional<std::vector<FaceTask>> volume;
  std::optional<std::vector<FaceTask>> surface;
};

// The mean of the shape's vertices as the explorer meets them (shared ones
// as often as met): the point BRepGProp integrates about.
std::optional<gp_Pnt> RoughCentre(const TopoDS_Shape& shape) {
  gp_XYZ sum(0, 0, 0);
  int count = 0;
  for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next(), ++count)
    sum += BRep_Tool::Pnt(TopoDS::Vertex(it.Current())).XYZ();
  if (count == 0) return std::nullopt;
  sum /= count;
  return gp_Pnt(sum);
}

bool HasSurface(const TopoDS_Face& face) {
  TopLoc_Location location;
  return !BRep_Tool::Surface(face, location).IsNull();
}

// Closed shells only; in each, the faces that bound volume (forward or
// reversed) about the shell's own centre.
std::optional<std::vector<FaceTask>> VolumeTasks(const TopoDS_Shape& shape) {
  std::vector<FaceTask> tasks;
  for (TopExp_Explorer shells(shape, TopAbs_SHELL); shells.More(); shells.Next()) {
    const TopoDS_Shape& shell = shells.Current();
    if (!BRep_Tool::IsClosed(shell)) continue;
    const std::optional<gp_Pnt> centre = RoughCentre(shell);
    if (!centre) return std::nullopt;
    for (TopExp_Explorer faces(shell, TopAbs_FACE); faces.More(); faces.Next()) {
      const TopoDS_Face& face = TopoDS::Face(faces.Current());
      if (!HasSurface(face)) return std::nullopt;
      const TopAbs_Orientation orientation = face.Orientation();
      if (orientation == TopAbs_FORWARD || orientation == TopAbs_REVERSED) tasks.push_back({face, *centre, true});
    }
  }
  return tasks;
}

// Every face once, about the shape's centre.
std::optional<std::vector<FaceTask>> SurfaceTasks(const TopoDS_Shape& shape) {
  std::vector<FaceTask> tasks;
  const std::optional<gp_Pnt> centre = RoughCentre(shape);
  TopTools_MapOfShape seen;
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    if (!seen.Add(face)) continue;
    if (!centre || !HasSurface(face)) return std::nullopt;
    tasks.push_back({face, *centre, false});
  }
  return tasks;
}

template <class Integral>
FaceResult Integrate(const FaceTask& task, double eps) {
  BRepGProp_Face face;
  face.Load(task.face);
  BRepGProp_Domain domain;
  if (task.face.NbChildren() != 0) domain.Init(task.face);
  Integral integral;
  integral.SetLocation(task.location);
  integral.Perform(face, domain, eps);
  return {integral, integral.GetEpsilon()};
}

FaceResult Integrate(const FaceTask& task, double eps) {
  return task.volume ? Integrate<BRepGProp_Vinert>(task, eps) : Integrate<BRepGProp_Sinert>(task, eps);
}

// The faces' properties added in order, with the largest error; nullopt
// when a face could not be integrated (BRepGProp then adds what its last
// face left behind, which only the library itself reproduces).
std::optional<GProp_GProps> Sum(const gp_Pnt& origin, const FaceResult* results, size_t count, double& error) {
  GProp_GProps sum(origin);
  error = 0;
  for (size_t i = 0; i < count; ++i) {
    if (results[i].error == Precision::Infinite()) return std::nullopt;
    if (error < results[i].error) error = results[i].error;
    sum.Add(results[i].props);
  }
  return sum;
}

}  // namespace

std::vector<GeomIntegrals> IntegrateShapes(const std::vector<TopoDS_Shape>& shapes, double eps) {
  std::vector<ShapePlan> plans;
  std::vector<FaceTask> tasks;
  for (const TopoDS_Shape& shape : shapes) {
    ShapePlan plan;
    plan.origin = gp::Origin().Transformed(shape.Location().Transformation());
    plan.volume = VolumeTasks(shape);
    plan.surface = SurfaceTasks(shape);
    for (const auto* part : {&plan.volume, &plan.surface})
      if (*part) tasks.insert(tasks.end(), (*part)->begin(), (*part)->end());
    plans.push_back(std::move(plan));
  }
  std::vector<FaceResult> results(tasks.size());
  ParallelFor(tasks.size(), [&](size_t i) { results[i] = Integrate(tasks[i], eps); });

  std::vector<GeomIntegrals> out(shapes.size());
  const FaceResult* next = results.data();
  for (size_t s = 0; s < shapes.size(); ++s) {
    const ShapePlan& plan = plans[s];
    GeomIntegrals& integrals = out[s];
    std::optional<GProp_GProps> volume, surface;
    if (plan.volume) {
      volume = Sum(plan.origin, next, plan.volume->size(), integrals.volumeError);
      next += plan.volume->size();
    }
    if (plan.surface) {
      surface = Sum(plan.origin, next, plan.surface->size(), integrals.surfaceError);
      next += plan.surface->size();
    }
    integrals.facewise = volume && surface;
    if (volume)
      integrals.volume = *volume;
    else
      integrals.volumeError = BRepGProp::VolumeProperties(shapes[s], integrals.volume, eps, true);
    if (surface)
      integrals.surface = *surface;
    else
      integrals.surfaceError = BRepGProp::SurfaceProperties(shapes[s], integrals.surface, eps, true);
  }
  return out;
}

}  // namespace sim
