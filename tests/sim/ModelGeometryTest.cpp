// Features own the geometry their steps make, and a regeneration after a
// dimension change keeps the ids of an unchanged topology.
#include <vector>

#include "SessionFixture.h"
#include "sim/creo/FeatureSolid.h"

namespace {

// Visit callback: data must point to a std::vector<int>, and each visited item's id is appended.
ProError CollectId(ProGeomitem* item, ProError, void* data) {
  static_cast<std::vector<int>*>(data)->push_back(item->id);
  return PRO_TK_NO_ERROR;
}

// Not found is accepted only when nothing was collected, which covers a feature that owns no items
// of the given type.
std::vector<int> ItemsOf(sim::Model& model, const char16_t* feature, int type) {
  ProFeature f{PRO_ITEM_FEATURE, model.FindFeature(feature)->id, model.Handle()};
  std::vector<int> ids;
  const ProError status = ProFeatureGeomitemVisit(&f, type, CollectId, nullptr, &ids);
  EXPECT_TRUE(status == PRO_TK_NO_ERROR || (status == PRO_TK_E_NOT_FOUND && ids.empty())) << status;
  return ids;
}

// The 100 x 60 x 10 box starts with a volume of 60000 and owns 6 surfaces; the datum plane owns
// none. Surface ids must differ from the model and feature ids, and must resolve as surfaces but
// not as edges.
TEST_F(SessionTest, ABlockOwnsItsSurfacesAndAResizeChangesItsVolumeButNotTheIds) {
  sim::Model& block = sim::ModelBuilder::Part(u"block")
                          .Feature(u"BASE", sim::kFeatureProtrusion,
                                   sim::FeatureBox({.corner = {0, 0, 0}, .length = "d0", .width = "d1", .height = "d2"}))
                          .Dimension(u"d0", 100)
                          .Dimension(u"d1", 60)
                          .Dimension(u"d2", 10)
                          .Feature(u"PLANE", sim::kFeatureDatumPlane)
                          .Build();
  ProMassProperty mass;
  ASSERT_EQ(ProSolidMassPropertyGet(block.Handle(), nullptr, &mass), PRO_TK_NO_ERROR);
  EXPECT_NEAR(mass.volume, 100 * 60 * 10, 1e-6);
  const std::vector<int> before = ItemsOf(block, u"BASE", PRO_ITEM_SURFACE);
  EXPECT_EQ(before.size(), 6u);
  EXPECT_TRUE(ItemsOf(block, u"PLANE", PRO_ITEM_SURFACE).empty());
  for (int id : before) {
    EXPECT_NE(id, block.Id());
    EXPECT_NE(id, block.FindFeature(u"BASE")->id);
    ProModelitem item;
    EXPECT_EQ(ProModelitemInit(block.Handle(), id, PRO_ITEM_SURFACE, &item), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProModelitemInit(block.Handle(), id, PRO_ITEM_EDGE, &item), PRO_TK_E_NOT_FOUND);
  }

  // The dimension with id 0 drives the length: raising it to 120 must give 120 x 60 x 10, while
  // regeneration keeps the same six surface ids.
  ProDimension d0{PRO_ITEM_DIMENSION, 0, block.Handle()};
  ASSERT_EQ(ProDimensionValueSet(&d0, 120), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProSolidRegenerate(block.Handle(), PRO_REGEN_NO_RESOLVE_MODE), PRO_TK_NO_ERROR);
  EXPECT_EQ(ItemsOf(block, u"BASE", PRO_ITEM_SURFACE), before);
  ASSERT_EQ(ProSolidMassPropertyGet(block.Handle(), nullptr, &mass), PRO_TK_NO_ERROR);
  EXPECT_NEAR(mass.volume, 120 * 60 * 10, 1e-6) << "20 more in length: 6000 more volume";
}

}  // namespace
