// Selections, the selection buffer and surface collections.
#include "SessionFixture.h"

namespace {

class SelectionTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    part_ = &sim::ModelBuilder::Part(u"p").Build();
    // The component "p" appears in the assembly as a feature named p; its id makes the one-level
    // path path_.
    assembly_ = &sim::ModelBuilder::Assembly(u"a").Component(u"p", PRO_MDL_PART).Build();
    const int id = assembly_->FindFeature(u"p")->id;
    ProAsmcomppathInit(assembly_->Handle(), &id, 1, &path_);
  }
  sim::Model* part_ = nullptr;
  sim::Model* assembly_ = nullptr;
  ProAsmcomppath path_;
};

TEST_F(SelectionTest, ASelectionGivesBackItsItemAndPath) {
  const ProModelitem item{PRO_ITEM_SURFACE, 41, part_->Handle()};
  ProSelection withPath = nullptr, without = nullptr;
  ASSERT_EQ(ProSelectionAlloc(&path_, &item, &withPath), PRO_TK_NO_ERROR);
  // A null path is accepted; such a selection then has neither a path nor a collection.
  ASSERT_EQ(ProSelectionAlloc(nullptr, &item, &without), PRO_TK_NO_ERROR);
  ProModelitem got;
  ProAsmcomppath path;
  ProCollection collection;
  ASSERT_EQ(ProSelectionModelitemGet(withPath, &got), PRO_TK_NO_ERROR);
  EXPECT_EQ(got.id, 41);
  ASSERT_EQ(ProSelectionAsmcomppathGet(withPath, &path), PRO_TK_NO_ERROR);
  EXPECT_EQ(path.tableNum, 1);
  EXPECT_EQ(ProSelectionAsmcomppathGet(without, &path), PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(ProSelectionCollectionGet(without, &collection), PRO_TK_E_NOT_FOUND);

  // Display sets the highlighted flag and Unhighlight clears it.
  EXPECT_EQ(ProSelectionDisplay(withPath), PRO_TK_NO_ERROR);
  EXPECT_TRUE(withPath->highlighted);
  EXPECT_EQ(ProSelectionUnhighlight(withPath), PRO_TK_NO_ERROR);
  EXPECT_FALSE(withPath->highlighted);

  // A copy of the pointer is kept because ProSelectionFree sets the caller's pointer to null; the
  // old pointer is then refused, even by a second free.
  ProSelection freed = without;
  EXPECT_EQ(ProSelectionFree(&without), PRO_TK_NO_ERROR);
  EXPECT_EQ(without, nullptr);
  EXPECT_EQ(ProSelectionModelitemGet(freed, &got), PRO_TK_BAD_INPUTS) << "a freed selection is refused";
  EXPECT_EQ(ProSelectionFree(&freed), PRO_TK_BAD_INPUTS);
}

TEST_F(SelectionTest, TheBufferHandsOutItsSelectionsUntilCleared) {
  const ProModelitem edge{PRO_ITEM_EDGE, 7, part_->Handle()};
  // The buffer is filled directly; ProSelbufferSelectionsGet returns its own array, which must be
  // freed separately.
  session().SelectionBuffer().push_back(session().NewSelection(nullptr, &edge, nullptr));
  ProSelection* selections = nullptr;
  ASSERT_EQ(ProSelbufferSelectionsGet(&selections), PRO_TK_NO_ERROR);
  int count = 0;
  ASSERT_EQ(ProArraySizeGet(selections, &count), PRO_TK_NO_ERROR);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(ProSelbufferClear(), PRO_TK_NO_ERROR);
  ProModelitem got;
  // Clearing empties the buffer, but a selection already handed out still answers until its array
  // is freed; the next get returns none.
  EXPECT_EQ(ProSelectionModelitemGet(selections[0], &got), PRO_TK_NO_ERROR) << "cleared, still the buffer's";
  EXPECT_EQ(ProArrayFree(&selections), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProSelbufferSelectionsGet(&selections), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProArraySizeGet(selections, &count), PRO_TK_NO_ERROR);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ProArrayFree(&selections), PRO_TK_NO_ERROR);
}

TEST_F(SelectionTest, ACollectionRegeneratesToItsSurfaces) {
  // A surface collection over surfaces 5 and 9 on path_; the selection holding it has no model
  // item of its own.
  ProCollection collection = session().NewCollection(PRO_COLLECTION_SURFACES, *part_, {5, 9}, 2, &path_);
  ProSelection holder = session().NewSelection(nullptr, nullptr, collection);
  ProCollection got = nullptr;
  ProModelitem item;
  EXPECT_EQ(ProSelectionModelitemGet(holder, &item), PRO_TK_E_NOT_FOUND);
  ASSERT_EQ(ProSelectionCollectionGet(holder, &got), PRO_TK_NO_ERROR);
  int type = 0;
  ASSERT_EQ(ProCollectionTypeGet(got, &type), PRO_TK_NO_ERROR);
  EXPECT_EQ(type, PRO_COLLECTION_SURFACES);

  ProSrfcollinstr* instructions = nullptr;
  int count = 0;
  ASSERT_EQ(ProSrfcollectionInstructionsGet(got, &instructions), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProArraySizeGet(instructions, &count), PRO_TK_NO_ERROR);
  EXPECT_EQ(count, 2);
  // Instructions are freed with their own free function, not ProArrayFree.
  EXPECT_EQ(ProSrfcollinstrArrayFree(instructions), PRO_TK_NO_ERROR);

  ProSelection* surfaces = nullptr;
  // Regeneration yields one selection per surface, in the given order, so surfaces[1] is surface
  // 9.
  ASSERT_EQ(ProSrfcollectionRegenerate(got, &surfaces, &count), PRO_TK_NO_ERROR);
  ASSERT_EQ(count, 2);
  ASSERT_EQ(ProSelectionModelitemGet(surfaces[1], &item), PRO_TK_NO_ERROR);
  EXPECT_EQ(item.type, PRO_ITEM_SURFACE);
  EXPECT_EQ(item.id, 9);
  ProSelection first = surfaces[0];
  // ProSelectionarrayFree frees the selections along with the array, so first is refused
  // afterwards.
  EXPECT_EQ(ProSelectionarrayFree(surfaces), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProSelectionModelitemGet(first, &item), PRO_TK_BAD_INPUTS) << "freed with its array";
}

}  // namespace
