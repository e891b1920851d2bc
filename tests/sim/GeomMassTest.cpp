// Mass properties, outlines and accuracy of parts and assemblies, against the
// closed forms of a block.
#include "GeomTestSupport.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "creo/Materials.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/SampleParts.h"
#include "sim/creo/FeatureDatum.h"
#include "sim/creo/FeatureSolid.h"

namespace sim {
namespace {

// A 40 x 20 x 10 steel block from (10, 0, 0), and a coordinate system CG at
// its centre.
Model& SteelBlock(std::u16string name = u"block") {
  return ModelBuilder::Part(std::move(name))
      .Feature(u"BLOCK", kFeatureProtrusion, FeatureBox({.corner = {10, 0, 0}, .length = 40.0, .width = 20.0, .height = 10.0}))
      .Feature(u"CG", kFeatureCsys, FeatureDatumCsys({30, 10, 5}, {1, 0, 0}, {0, 0, 1}, u"CG"))
      .Material(Material::Steel())
      .Build();
}

// kDensity must equal the steel material's density, which the test checks with EXPECT_DOUBLE_EQ;
// kVolume is 8000.
constexpr double kDensity = 7.827e-09;
constexpr double kVolume = 40.0 * 20.0 * 10.0;

TEST_F(GeomTest, ABlockHasTheMassPropertiesOfItsClosedForm) {
  Model& block = SteelBlock();
  ProMassProperty mass;
  ASSERT_EQ(ProSolidMassPropertyGet(MdlOf(block), nullptr, &mass), PRO_TK_NO_ERROR);
  EXPECT_NEAR(mass.volume, kVolume, 1e-9 * kVolume);
  // Area 2 * (40*20 + 40*10 + 20*10) = 2800.
  EXPECT_NEAR(mass.surfaceArea, 2 * (800.0 + 400.0 + 200.0), 1e-9 * 2800);
  EXPECT_DOUBLE_EQ(mass.density, kDensity);
  // m = 8000 * 7.827e-09 = 6.2616e-05.
  const double m = kVolume * kDensity;
  EXPECT_NEAR(mass.mass, m, 1e-9 * m);
  // The centre is the corner (10, 0, 0) plus half of (40, 20, 10).
  const double c[3] = {30, 10, 5};
  // Box moments about its centre are m/12 times the squares of the other two sides: Ixx uses 20
  // and 10 (400 + 100), Iyy 40 and 10, Izz 40 and 20; the products are zero.
  const double centre[3][3] = {{m / 12 * (400 + 100), 0, 0}, {0, m / 12 * (1600 + 100), 0}, {0, 0, m / 12 * (1600 + 400)}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(mass.centreOfGravity[i], c[i], 1e-9 * 30);
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(mass.cgInertiaTensor[i][j], centre[i][j], 1e-9 * centre[2][2]);
      // About the origin: the parallel axes, the products negated in the
      // tensor and positive in the plain inertia.
      const double shifted = centre[i][j] + m * ((i == j ? c[0] * c[0] + c[1] * c[1] + c[2] * c[2] : 0) - c[i] * c[j]);
      // The 1e-12 floor keeps a tolerance band should an expected entry be zero.
      EXPECT_NEAR(mass.csysInertiaTensor[i][j], shifted, 1e-9 * std::abs(shifted) + 1e-12);
      EXPECT_NEAR(mass.csysInertia[i][j], i == j ? shifted : -shifted, 1e-9 * std::abs(shifted) + 1e-12);
    }
  }
  // Principal moments come in no fixed order, so they are sorted; the smallest must be Ixx and the
  // largest Izz, and the middle one is not checked.
  std::array<double, 3> moments{mass.principalMoments[0], mass.principalMoments[1], mass.principalMoments[2]};
  std::sort(moments.begin(), moments.end());
  EXPECT_NEAR(moments[0], centre[0][0], 1e-9 * centre[2][2]);
  EXPECT_NEAR(moments[2], centre[2][2], 1e-9 * centre[2][2]);

  // About a coordinate system at the centre: the centre's tensor.
  ProMassProperty atCentre;
  // CG sits at the centre of gravity, so the centre reads as zero there and no parallel-axis term
  // is added.
  ASSERT_EQ(ProSolidMassPropertyGet(MdlOf(block), u"CG", &atCentre), PRO_TK_NO_ERROR);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(atCentre.centreOfGravity[i], 0, 1e-9);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(atCentre.csysInertiaTensor[i][j], centre[i][j], 1e-9 * centre[2][2]);
  }
  // An unknown coordinate system name is reported as not found.
  EXPECT_EQ(ProSolidMassPropertyGet(MdlOf(block), u"NONE", &atCentre), PRO_TK_E_NOT_FOUND);
}

TEST_F(GeomTest, WithoutADensityTheInertiaIsPerUnitDensityAndQuiltsHaveNoMass) {
  Model& bare = BuildBlockPart(u"bare", 40, 20, 10);
  ProMassProperty mass;
  ASSERT_EQ(ProSolidMassPropertyGet(MdlOf(bare), nullptr, &mass), PRO_TK_NO_ERROR);
  // BuildBlockPart gives no material: density and mass are zero, yet the inertia is still
  // returned, scaled by volume instead of mass.
  EXPECT_EQ(mass.density, 0);
  EXPECT_EQ(mass.mass, 0);
  // 8000/12 * 500, about 333333, the unit-density Ixx.
  EXPECT_NEAR(mass.cgInertiaTensor[0][0], kVolume / 12 * (400 + 100), 1e-9 * kVolume * 100);

  Model& sheets = BuildQuiltPart(u"sheets");
  ASSERT_EQ(ProSolidMassPropertyGet(MdlOf(sheets), nullptr, &mass), PRO_TK_NO_ERROR);
  // The quilts' sheets count toward neither volume nor area.
  EXPECT_EQ(mass.volume, 0);
  EXPECT_EQ(mass.surfaceArea, 0) << "a part of surfaces only";
}

TEST_F(GeomTest, AnAssemblyWeighsThePartsItsComponentsPlace) {
  // Built only to register the part; the components below find it by the name block.
  SteelBlock();
  // The second component is the same part moved 100 along z.
  Model& assembly = ModelBuilder::Assembly(u"pair")
                        .Component(u"block", PRO_MDL_PART)
                        .Component(u"block", PRO_MDL_PART, Placement::Translation(0, 0, 100))
                        .Build();
  ProMassProperty mass;
  ASSERT_EQ(ProSolidMassPropertyGet(MdlOf(assembly), nullptr, &mass), PRO_TK_NO_ERROR);
  EXPECT_NEAR(mass.volume, 2 * kVolume, 1e-9 * kVolume);
  EXPECT_NEAR(mass.mass, 2 * kVolume * kDensity, 1e-9 * kVolume * kDensity);
  // Centres at z 5 and 105 with equal masses average to 55.
  EXPECT_NEAR(mass.centreOfGravity[2], 55, 1e-9 * 55);
  ProOutline outline;
  ASSERT_EQ(ProSolidOutlineGet(MdlOf(assembly), outline), PRO_TK_NO_ERROR);
  // The top of the moved copy: 100 + 10.
  EXPECT_NEAR(outline[1][2], 110, 1e-9);
}

TEST_F(GeomTest, AnAssemblyWeighsItsPartsWithTheMaterialTheyHaveNow) {
  Model& block = SteelBlock();
  Model& assembly = ModelBuilder::Assembly(u"one").Component(u"block", PRO_MDL_PART).Build();
  ProMassProperty mass;
  ASSERT_EQ(ProSolidMassPropertyGet(MdlOf(assembly), nullptr, &mass), PRO_TK_NO_ERROR);
  EXPECT_NEAR(mass.mass, kVolume * kDensity, 1e-9 * kVolume * kDensity);

  // The part changes material; its geometry and the assembly stay as they are.
  Material light = Material::Steel();
  // A copy of steel under a new id and name, a quarter as dense.
  light.id = 2;
  light.name = u"LIGHT";
  light.properties[PRO_MATPROP_MASS_DENSITY].value = kDensity / 4;
  // The assembly picks up the change on its next query, with no rebuild in between.
  block.AddMaterial(light);
  block.CurrentMaterial() = u"LIGHT";
  ASSERT_EQ(ProSolidMassPropertyGet(MdlOf(assembly), nullptr, &mass), PRO_TK_NO_ERROR);
  EXPECT_NEAR(mass.mass, kVolume * kDensity / 4, 1e-9 * kVolume * kDensity);

  // Without a material the part weighs nothing.
  block.CurrentMaterial().reset();
  ASSERT_EQ(ProSolidMassPropertyGet(MdlOf(assembly), nullptr, &mass), PRO_TK_NO_ERROR);
  // Mass drops to zero while the volume is still counted.
  EXPECT_EQ(mass.mass, 0);
  EXPECT_NEAR(mass.volume, kVolume, 1e-9 * kVolume);
}

TEST_F(GeomTest, OutlinesAndAccuracyFollowTheGeometry) {
  Model& part = ModelBuilder::Part(u"part")
                    .Feature(u"BLOCK", kFeatureProtrusion,
                             FeatureBox({.corner = {0, 0, 0}, .length = 40.0, .width = 20.0, .height = 10.0}))
                    .Feature(u"FAR", PRO_FEAT_DATUM_POINT, FeatureDatumPoints({{u"FAR", {0, 0, 50}}}))
                    .Build();
  ProOutline outline;
  ASSERT_EQ(ProSolidOutlineGet(MdlOf(part), outline), PRO_TK_NO_ERROR);
  EXPECT_NEAR(outline[1][2], 50, 1e-9) << "datum points count";
  // Row-vector layout: the translation (5, 6, 7) sits in the last row.
  const ProMatrix moved = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {5, 6, 7, 1}};
  // All four datum kinds are excluded, so the point at z 50 no longer widens the box.
  const int excluded[] = {PRO_OUTLINE_EXCLUDE_DATUM_PLANE, PRO_OUTLINE_EXCLUDE_DATUM_AXIS,
                          PRO_OUTLINE_EXCLUDE_DATUM_POINT, PRO_OUTLINE_EXCLUDE_DATUM_CSYS};
  ASSERT_EQ(ProSolidOutlineCompute(MdlOf(part), moved, excluded, 4, outline), PRO_TK_NO_ERROR);
  // The block from (0, 0, 0) to (40, 20, 10) shifted by (5, 6, 7).
  const double expected[2][3] = {{5, 6, 7}, {45, 26, 17}};
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(outline[k][i], expected[k][i], 1e-9) << k << "," << i;
  double accuracy = 0;
  ASSERT_EQ(ProSolidAccuracyGet(MdlOf(part), &accuracy), PRO_TK_NO_ERROR);
  // The block's diagonal is sqrt(2100), about 45.83, so the expected accuracy is about 0.055.
  EXPECT_NEAR(accuracy, 0.0012 * std::sqrt(40.0 * 40 + 20 * 20 + 10 * 10), 1e-12);

  // A part with no features has no geometry to bound, and both queries report not found.
  Model& empty = ModelBuilder::Part(u"empty").Build();
  EXPECT_EQ(ProSolidOutlineGet(MdlOf(empty), outline), PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(ProSolidAccuracyGet(MdlOf(empty), &accuracy), PRO_TK_E_NOT_FOUND);
}

}  // namespace
}  // namespace sim
