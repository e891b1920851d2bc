#include "bench/support/HolePlate.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "sim/creo/GeomBuild.h"
#include "sim/creo/GeomBuildState.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/Session.h"

namespace bench {
namespace {

constexpr double kPitch = 10;
constexpr double kHoleHalfWidth = 2;
constexpr double kThickness = 5;

// The plate's outline with every hole swept at once.
sim::GeomStep PlateStep(int holes) {
  return [holes](sim::GeomBuild& build, const sim::GeomValueLookup&) {
    const int perRow = std::max(1, static_cast<int>(std::ceil(std::sqrt(holes))));
    const int rows = std::max(1, (holes + perRow - 1) / perRow);
    BRepBuilderAPI_MakeFace face(gp_Pln(gp::XOY()), 0, kPitch * (perRow + 1), 0, kPitch * (rows + 1));
    for (int h = 0; h < holes; ++h) {
      const double x = kPitch * (h % perRow + 1), y = kPitch * (h / perRow + 1), d = kHoleHalfWidth;
      // Clockwise seen from above: a hole in a face whose normal is +z.
      face.Add(BRepBuilderAPI_MakePolygon(gp_Pnt(x - d, y - d, 0), gp_Pnt(x - d, y + d, 0), gp_Pnt(x + d, y + d, 0),
                                          gp_Pnt(x + d, y - d, 0), true)
                   .Wire());
    }
    build.State().Unite(BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, 0, kThickness)).Shape());
  };
}

// Square sheets in a row above the plate, each a quilt of its own.
sim::GeomStep SheetsStep(int sheets) {
  return [sheets](sim::GeomBuild& build, const sim::GeomValueLookup&) {
    for (int s = 0; s < sheets; ++s) {
      const double x = kPitch * s;
      const TopoDS_Face square = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 2 * kThickness), gp::DZ()), x,
                                                         x + kHoleHalfWidth, 0, kHoleHalfWidth);
      build.State().quilts.push_back({build.CurrentFeature(), square, {}});
    }
  };
}

}  // namespace

HolePlate::HolePlate(int holes, int sheets) {
  sim::Session::Reset();
  sim::ModelBuilder part = sim::ModelBuilder::Part(u"PLATE");
  part.Feature(u"PLATE", sim::kFeatureProtrusion, PlateStep(holes));
  if (sheets > 0) part.Feature(u"SHEETS", sim::kFeatureSurface, SheetsStep(sheets));
  model = &part.Build();
  host = std::make_unique<PartHost>();
}

HolePlate& HolePlateWith(int holes, int sheets) {
  static std::map<std::pair<int, int>, std::unique_ptr<HolePlate>> plates;
  const std::pair<int, int> key(holes, sheets);
  if (!plates.count(key)) {
    // One plate at a time; its entry is made after the others are gone.
    plates.clear();
    std::unique_ptr<HolePlate>& plate = plates[key];
    plate = std::make_unique<HolePlate>(holes, sheets);
    PartTransfer(*plate->host, *plate->model).Transfer();
  }
  return *plates[key];
}

}  // namespace bench
