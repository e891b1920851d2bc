/*
 * Builds the sample bracket part in one ModelBuilder chain: units, datum frames, a plate and a
 * boss with rounds and holes, a spline skin, datum curves and points, parameters, layers, surface
 * names and a material. Features name dimensions such as d0 instead of holding numbers, and two
 * dimensions take their values from relations on others.
 */
#include "sim/creo/SampleBracket.h"

#include "sim/creo/ModelBuilder.h"
#include "sim/creo/FeatureDatum.h"
#include "sim/creo/FeatureHole.h"
#include "sim/creo/FeatureQuilt.h"
#include "sim/creo/FeatureRound.h"
#include "sim/creo/FeatureSolid.h"

namespace sim {
namespace {

// A gently curved skin above the plate, 4 x 4 poles.
FeatureSplineQuiltRecipe Skin() {
  // The poles run from 10 to 85 in x and 5 to 50 in y, at height 45.
  FeatureSplineQuiltRecipe skin{.uCount = 4, .vCount = 4, .name = u"SKIN"};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // Only the four inner poles (i and j each 1 or 2) rise by 8, to 53.
      const double bulge = (i == 1 || i == 2) && (j == 1 || j == 2) ? 8.0 : 0.0;
      skin.poles.push_back({10.0 + 25.0 * i, 5.0 + 15.0 * j, 45.0 + bulge});
    }
  return skin;
}

}  // namespace

// The plate is d0 x d1 x d2 = 100 x 60 x 10 mm. The boss stands on its top at (75, 30, 10) with
// radius d4 = 12 and height d5 = 20, so it reaches 30. BOSS_HOLE enters at height 40 and runs 40
// deep, down to the plate's bottom, and its relation makes d7 equal d4, 12. HOLE2's relation gives
// d10 = d8 - 2 = 6. BOLT_CIRCLE has radius 20, and CS1 sits at the boss top.
Model& BuildBracket(std::u16string name) {
  return ModelBuilder::Part(std::move(name))
      .Units(UnitSystem::ForLengthUnit(u"mm"))
      .Feature(u"DEFAULT", kFeatureCsys, FeatureDatumCsys({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, u"DEFAULT"))
      .Feature(u"BASE", kFeatureProtrusion, FeatureBox({.corner = {0, 0, 0}, .length = "d0", .width = "d1", .height = "d2"}))
      .Dimension(u"d0", 100.0)
      .Dimension(u"d1", 60.0, {.upper = 0.1, .lower = -0.1})
      .Dimension(u"d2", 10.0)
      .Feature(u"EDGE_ROUND", kFeatureRound, FeatureRound({.radius = "d3", .near = {{0, 0, 5}, {"d0", 0, 5}}}))
      .Dimension(u"d3", 5.0)
      .Feature(u"BOSS", kFeatureProtrusion,
               FeatureCylinder({.base = {75, 30, "d2"}, .radius = "d4", .height = "d5"}))
      .Dimension(u"d4", 12.0)
      .Dimension(u"d5", 20.0)
      .Feature(u"BOSS_ROUND", kFeatureRound, FeatureRound({.radius = "d6", .near = {{75, 42, "d2"}}}))
      .Dimension(u"d6", 3.0)
      .Feature(u"BOSS_HOLE", kFeatureHole, FeatureHole({.entry = {75, 30, 40}, .diameter = "d7", .depth = 40.0}))
      .Dimension(u"d7", 0.0, {.relation = [](const ValueLookup& value) { return value("d4"); }})
      .Feature(u"HOLE1", kFeatureHole,
               FeatureHole({.entry = {25, 20, "d2"}, .diameter = "d8", .depth = "d2", .countersinkDiameter = "d9"}))
      .Dimension(u"d8", 8.0)
      .Dimension(u"d9", 14.0)
      .Feature(u"HOLE2", kFeatureHole, FeatureHole({.entry = {25, 40, "d2"}, .diameter = "d10", .depth = "d2"}))
      .Dimension(u"d10", 0.0, {.relation = [](const ValueLookup& value) { return value("d8") - 2; }})
      .Feature(u"SKIN", kFeatureSurface, FeatureSplineQuilt(Skin()))
      .Feature(u"EDGE_TRACE", kFeatureDatumCurve, FeatureDatumPolyline({{0, -5, 0}, {"d0", -5, 0}, {"d0", -5, "d2"}}))
      .Feature(u"BOLT_CIRCLE", kFeatureDatumCurve, FeatureDatumCircle({75, 30, 0}, {0, 0, 1}, 20.0))
      .Feature(u"PNT", PRO_FEAT_DATUM_POINT, FeatureDatumPoints({{u"PNT0", {0, 0, "d2"}}, {u"PNT1", {75, 30, 30}}}))
      .Feature(u"CS1", kFeatureCsys, FeatureDatumCsys({75, 30, 30}, {0, 1, 0}, {0, 0, 1}, u"CS1"))
      .Parameter(u"WEIGHT_LIMIT", 2.5)
      .Parameter(u"REVISION", 3)
      .Parameter(u"DESCRIPTION", u"sample bracket")
      .Parameter(u"PART_NO", u"BR-100", {.locked = true})
      .Parameter(u"INSPECTED", ParamValue::Boolean(true))
      .Layer(u"HOLES", PRO_LAYER_DISPLAY_SHOWN,
             {LayerRef::Feature(u"HOLE1"), LayerRef::Feature(u"HOLE2"), LayerRef::Feature(u"BOSS_HOLE")})
      .Layer(u"SKIN", PRO_LAYER_DISPLAY_SHOWN,
             {LayerRef::FeatureItems(u"SKIN", PRO_ITEM_QUILT), LayerRef::FeatureItems(u"EDGE_TRACE", PRO_ITEM_CURVE)})
      .ItemName(u"BOSS_HOLE", PRO_ITEM_SURFACE, 0, u"BORE_A")
      .ItemName(u"BOSS_HOLE", PRO_ITEM_SURFACE, 1, u"BORE_B")
      .ItemName(u"HOLE2", PRO_ITEM_SURFACE, 0, u"PIN_BORE_A")
      .ItemName(u"HOLE2", PRO_ITEM_SURFACE, 1, u"PIN_BORE_B")
      .Material(Material::Steel())
      .Build();
}

}  // namespace sim
