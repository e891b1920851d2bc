// The sample part "bracket" regenerates from its dimensions: a change of the
// plate's length adds exactly its slab of material and keeps every id.
#include "sim/creo/Model.h"  // first: its Handle() is also an OpenCASCADE macro

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "creo/Toolkit.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/SampleBracket.h"
#include "sim/creo/Session.h"

namespace sim {
namespace {

class SampleBracket : public ::testing::Test {
 protected:
  void SetUp() override { Session::Reset(); }
};

ProError CollectSurface(ProSurface surface, ProError, void* data) {
  int id = 0;
  ProSurfaceIdGet(surface, &id);
  static_cast<std::vector<int>*>(data)->push_back(id);
  return PRO_TK_NO_ERROR;
}

std::vector<int> SurfaceIds(ProMdl model) {
  std::vector<int> ids;
  EXPECT_EQ(ProSolidSurfaceVisit(model, CollectSurface, nullptr, &ids), PRO_TK_NO_ERROR);
  return ids;
}

TEST_F(SampleBracket, ALongerPlateAddsItsSlabAndKeepsEveryId) {
  Model& bracket = BuildBracket();
  ProMassProperty before;
  ASSERT_EQ(ProSolidMassPropertyGet(static_cast<ProMdl>(&bracket), nullptr, &before), PRO_TK_NO_ERROR);
  const std::vector<int> surfaces = SurfaceIds(static_cast<ProMdl>(&bracket));
  std::map<int, int> types = bracket.Geometry().State().itemTypes;

  Dimension* length = bracket.FindDimension(u"d0");
  ASSERT_NE(length, nullptr);
  length->value = 120;
  bracket.Touch();
  ASSERT_EQ(bracket.Regenerate(), PRO_TK_NO_ERROR);

  ProMassProperty after;
  ASSERT_EQ(ProSolidMassPropertyGet(static_cast<ProMdl>(&bracket), nullptr, &after), PRO_TK_NO_ERROR);
  EXPECT_NEAR(after.volume - before.volume, 20.0 * 60.0 * 10.0, 1e-6 * before.volume);
  EXPECT_EQ(SurfaceIds(static_cast<ProMdl>(&bracket)), surfaces);
  EXPECT_EQ(bracket.Geometry().State().itemTypes, types) << "every surface, edge, quilt, curve, point and csys";
}

}  // namespace
}  // namespace sim
