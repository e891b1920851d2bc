/*
 * Builds small sample parts through ModelBuilder chains, each made of a few features with named
 * dimensions. They are a block, a cylinder, a plate with a grid of holes, a block with an enclosed
 * spherical void, a block cut into two pieces, quilt parts, and spline and swept surfaces. Patch
 * gives the shared 4 x 4 spline pole grid. The surface parts vary it by position in x, by trim, or
 * by weights.
 */
#include "sim/creo/SampleParts.h"

#include <cmath>
#include <string>

#include "sim/creo/ModelBuilder.h"
#include "sim/creo/FeatureHole.h"
#include "sim/creo/FeatureQuilt.h"
#include "sim/creo/FeatureSolid.h"
#include "platform/TextConversion.h"

namespace sim {
namespace {

// A 4 x 4 pole patch over [x0, x0 + 30] x [0, 30], raised in the middle.
FeatureSplineQuiltRecipe Patch(double x0, std::u16string name) {
  FeatureSplineQuiltRecipe patch{.uCount = 4, .vCount = 4, .name = std::move(name)};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      patch.poles.push_back({x0 + 10.0 * i, 10.0 * j, (i == 1 || i == 2) && (j == 1 || j == 2) ? 6.0 : 0.0});
  return patch;
}

}  // namespace

Model& BuildBlockPart(std::u16string name, double length, double width, double height) {
  return ModelBuilder::Part(std::move(name))
      .Feature(u"BLOCK", kFeatureProtrusion, FeatureBox({.corner = {0, 0, 0}, .length = "d0", .width = "d1", .height = "d2"}))
      .Dimension(u"d0", length)
      .Dimension(u"d1", width)
      .Dimension(u"d2", height)
      .Build();
}

Model& BuildCylinderPart(std::u16string name, double radius, double height) {
  return ModelBuilder::Part(std::move(name))
      .Feature(u"PIN", kFeatureProtrusion, FeatureCylinder({.base = {0, 0, 0}, .radius = "d0", .height = "d1"}))
      .Dimension(u"d0", radius)
      .Dimension(u"d1", height)
      .Build();
}

Model& BuildPlateWithHoles(std::u16string name, int holes) {
  // Example: 5 holes give perRow = ceil(sqrt 5) = 3 and rows = 2, so the plate is 40 x 30. With 0
  // holes both counts stay 1, so the plate is 20 x 20.
  const int perRow = std::max(1, static_cast<int>(std::ceil(std::sqrt(holes))));
  const int rows = std::max(1, (holes + perRow - 1) / perRow);
  const double pitch = 10;
  ModelBuilder builder = ModelBuilder::Part(std::move(name));
  builder
      .Feature(u"PLATE", kFeatureProtrusion,
               FeatureBox({.corner = {0, 0, 0}, .length = "d0", .width = "d1", .height = "d2"}))
      .Dimension(u"d0", pitch * (perRow + 1))
      .Dimension(u"d1", pitch * (rows + 1))
      .Dimension(u"d2", 5.0);
  for (int h = 0; h < holes; ++h) {
    // Hole h sits in column h % perRow and row h / perRow, one pitch in from the edge. With perRow
    // 3, h = 4 lands at (20, 20).
    const double x = pitch * (h % perRow + 1), y = pitch * (h / perRow + 1);
    // Feature names count from 1: HOLE1 up to HOLEn.
    builder.Feature(u"HOLE" + platform::ToUtf16(std::to_string(h + 1)), kFeatureHole,
                    FeatureHole({.entry = {x, y, "d2"}, .diameter = 4.0, .depth = "d2"}));
  }
  return builder.Build();
}

// A sphere of radius 8 at the block's centre stays 7 inside every face, so the cut leaves an
// enclosed void.
Model& BuildHollowBlock(std::u16string name) {
  return ModelBuilder::Part(std::move(name))
      .Feature(u"BLOCK", kFeatureProtrusion, FeatureBox({.corner = {0, 0, 0}, .length = 30.0, .width = 30.0, .height = 30.0}))
      .Feature(u"VOID", kFeatureCut, FeatureSphere({.centre = {15, 15, 15}, .radius = "d0", .cut = true}))
      .Dimension(u"d0", 8.0)
      .Build();
}

// The slot spans x from 20 to 30 and overshoots the block by 1 on both y sides and in z. It cuts
// clean through and leaves two separate 20 x 20 x 10 pieces.
Model& BuildTwoLumps(std::u16string name) {
  return ModelBuilder::Part(std::move(name))
      .Feature(u"BLOCK", kFeatureProtrusion, FeatureBox({.corner = {0, 0, 0}, .length = 50.0, .width = 20.0, .height = 10.0}))
      .Feature(u"SLOT", kFeatureCut,
               FeatureBox({.corner = {20, -1, -1}, .length = "d0", .width = 22.0, .height = 12.0, .cut = true}))
      .Dimension(u"d0", 10.0)
      .Build();
}

// SHEET extrudes an open three-point profile 8 along z. SPLINE sits at x 30 to 60, clear of the
// sheet's x 0 to 20.
Model& BuildQuiltPart(std::u16string name) {
  return ModelBuilder::Part(std::move(name))
      .Feature(u"SHEET", kFeatureSurface,
               FeatureSheet({.profile = {{0, 0, 0}, {20, 0, 0}, {20, 15, 0}}, .direction = {0, 0, 1}, .depth = "d0"}))
      .Dimension(u"d0", 8.0)
      .Feature(u"SPLINE", kFeatureSurface, FeatureSplineQuilt(Patch(30, u"SPLINE")))
      .Build();
}

Model& BuildSplineSurfaces(std::u16string name) {
  // The three patches sit at x 0, 40 and 80, each 30 wide, so they never overlap.
  FeatureSplineQuiltRecipe trimmed = Patch(40, u"TRIMMED");
  trimmed.trim[0] = 0.2;
  trimmed.trim[1] = 0.8;
  trimmed.trim[2] = 0.1;
  trimmed.trim[3] = 0.9;
  FeatureSplineQuiltRecipe rational = Patch(80, u"RATIONAL");
  // There is one weight per pole: 2 on every third pole (k = 0, 3, 6, 9, 12, 15) and 1 elsewhere.
  // So six of the sixteen poles are weighted.
  for (size_t k = 0; k < rational.poles.size(); ++k) rational.weights.push_back(k % 3 == 0 ? 2.0 : 1.0);
  return ModelBuilder::Part(std::move(name))
      .Feature(u"EXACT", kFeatureSurface, FeatureSplineQuilt(Patch(0, u"EXACT")))
      .Feature(u"TRIMMED", kFeatureSurface, FeatureSplineQuilt(trimmed))
      .Feature(u"RATIONAL", kFeatureSurface, FeatureSplineQuilt(rational))
      .Build();
}

// TABULATED extrudes a smooth four-point profile 12 along z. REVOLVED turns a profile lying in the
// x-z plane through 270 degrees, about an axis through (40, 0, 0).
Model& BuildSweptSurfaces(std::u16string name) {
  return ModelBuilder::Part(std::move(name))
      .Feature(u"TABULATED", kFeatureSurface,
               FeatureSheet({.profile = {{0, 0, 0}, {10, 4, 0}, {20, 0, 0}, {30, 5, 0}},
                          .direction = {0, 0, 1},
                          .depth = "d0",
                          .smooth = true,
                          .name = u"TABULATED"}))
      .Dimension(u"d0", 12.0)
      .Feature(u"REVOLVED", kFeatureSurface,
               FeatureRevolvedSheet({.profile = {{50, 0, 0}, {56, 0, 5}, {53, 0, 10}, {58, 0, 15}},
                                  .axisOrigin = {40, 0, 0},
                                  .angle = 270.0,
                                  .name = u"REVOLVED"}))
      .Build();
}

}  // namespace sim
