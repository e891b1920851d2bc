// The inertia tensor and the centre of gravity of a part on the host.
#include <cmath>

#include "ModelDataFixture.h"
#include "model/HostTransform.h"
#include "sim/creo/FeatureSolid.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class InertiaTensorTest : public ModelDataTest {};

TEST_F(InertiaTensorTest, TheTensorIsSentPerUnitDensityAsOneTriangleAndTheDiagonal) {
  ProMassProperty properties;
  const double tensor[3][3] = {{10, 2, 4}, {2, 20, 6}, {4, 6, 30}};
  // Only cgInertiaTensor gets the full symmetric tensor; each other field of the record is left as
  // declared.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) properties.cgInertiaTensor[i][j] = tensor[i][j];
  // Other tensors of the record must not be taken for it.
  properties.csysInertiaTensor[0][0] = 999;
  properties.csysInertia[0][0] = 999;
  const double nan = std::nan("");
  struct Case {
    double density;
    std::vector<double> elements;
  };
  // With density 0 the tensor passes unchanged, as with density 1, so zero is never a divisor.
  // Density 2 halves each value: 10 becomes 5 and 6 becomes 3.
  const Case cases[] = {
      {0, {10, 2, nan, nan, 20, 6, 4, nan, 30}},
      {1, {10, 2, nan, nan, 20, 6, 4, nan, 30}},
      {2, {5, 1, nan, nan, 10, 3, 2, nan, 15}},
  };
  // The elements are row-major. Set are (0,0), (0,1), (1,1), (1,2), (2,0) and (2,2); unset are
  // (0,2), (1,0) and (2,1). That is the diagonal plus one of each symmetric pair.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.density);
    properties.density = c.density;
    ComPtr<HostPart> part = NewGeometryPart();
    EXPECT_EQ(TransferInertiaTensor(properties, part.Get()), S_OK);
    const auto& inertia = Record(part.Get()).inertia;
    ASSERT_TRUE(inertia);
    for (int k = 0; k < 9; ++k) {
      // NaN marks an element that must stay unset. It is tested with isnan because NaN never
      // compares equal, and an unset element tests false.
      if (std::isnan(c.elements[k]))
        EXPECT_FALSE(inertia->elements[k]) << k;
      else
        EXPECT_EQ(inertia->elements[k], c.elements[k]) << k;
    }
  }
}

TEST_F(InertiaTensorTest, HostFailuresAreTheResult) {
  ProMassProperty properties;
  ComPtr<HostPart> part = NewGeometryPart();
  FailNextHostCall("HostMatrix3::Create", E_OUTOFMEMORY);
  EXPECT_EQ(TransferInertiaTensor(properties, part.Get()), E_OUTOFMEMORY);
  // A failed SetInertia is returned as the result, and the record is left without inertia.
  FailNextHostCall("HostPart::SetInertia", E_INVALIDARG);
  EXPECT_EQ(TransferInertiaTensor(properties, part.Get()), E_INVALIDARG);
  EXPECT_FALSE(Record(part.Get()).inertia);
}

// A steel cylinder lying along (1, 1, 0): its tensor at the centre of
// gravity per unit density is Ia u u^T + It (1 - u u^T), with Ia = V r^2 / 2
// about its axis u and It = V (3 r^2 + h^2) / 12 across it.
class AnalyticInertiaTest : public ModelDataTest {
 protected:
  simhost::SettingsValues Settings() const override {
    simhost::SettingsValues settings;
    settings.geometryMode = 0;
    return settings;
  }
};

TEST_F(AnalyticInertiaTest, ATransferredCylinderCarriesItsClosedFormTensorAndCentre) {
  const double r = 5, h = 20;
  sim::Model& part =
      sim::ModelBuilder::Part(u"roller")
          .Feature(u"BODY", sim::kFeatureProtrusion,
                   sim::FeatureCylinder({.base = {1, 2, 3}, .axis = {1, 1, 0}, .radius = r, .height = h}))
          .Material(sim::Material::Steel())
          .Build();
  session().Show(part);
  ASSERT_EQ(TransferCurrent(), S_OK);

  const simhost::PartRecord* record = host.FindPart(u"roller");
  ASSERT_TRUE(record);
  // With r = 5 and h = 20: V = 500 pi, about 1570.8; Ia = 6250 pi, about 19635; It = 500 pi × 475
  // / 12, about 62177.
  const double volume = kPi * r * r * h;
  const double axial = volume * r * r / 2;
  const double across = volume * (3 * r * r + h * h) / 12;
  const double u[3] = {1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0};
  // For u = (1, 1, 0)/√2, (0,0) = (Ia + It)/2, (0,1) = (Ia − It)/2, which is about −21271, and
  // (2,2) = It.
  const auto expected = [&](int i, int j) { return axial * u[i] * u[j] + across * ((i == j) - u[i] * u[j]); };
  ASSERT_TRUE(record->inertia);
  for (const auto& [i, j] : {std::pair{0, 0}, {1, 1}, {2, 2}, {0, 1}, {1, 2}, {2, 0}}) {
    ASSERT_TRUE(record->inertia->At(i, j)) << i << j;
    // The tolerance scales with It, the largest element of the tensor.
    EXPECT_NEAR(*record->inertia->At(i, j), expected(i, j), 1e-6 * across) << i << j;
  }
  ASSERT_TRUE(record->centreOfGravity);
  // The centre lies half the height along the unit axis from the base. Adding 10/√2 ≈ 7.071 to x
  // and y gives (8.071, 9.071, 3).
  const double half = h / 2 / std::sqrt(2.0);
  EXPECT_NEAR((*record->centreOfGravity)[0], 1 + half, 1e-9 * h);
  EXPECT_NEAR((*record->centreOfGravity)[1], 2 + half, 1e-9 * h);
  EXPECT_NEAR((*record->centreOfGravity)[2], 3, 1e-9 * h);
}

}  // namespace
