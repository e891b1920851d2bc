// Assemblies: component models, component paths and their placements,
// missing models, hidden components and assembly cuts.
#include <cmath>

#include "SessionFixture.h"

namespace {

// A quarter turn, pi/2 radians, used to turn sub inside top.
constexpr double kQuarter = 1.5707963267948966;

// Every test starts from the same two-level assembly built in SetUp and finds its components
// through the ids kept in the fields.
class AssemblyTest : public SessionTest {
 protected:
  // top places sub, and sub places bolt, so the bolt's placement is a shift by (1, 0, 0) followed
  // by a quarter turn about z and a move by (10, 20, 30). ghost names a part that is never built,
  // so it has a name but no model, and it is the component marked hidden.
  void SetUp() override {
    SessionTest::SetUp();
    sim::ModelBuilder::Part(u"bolt").Build();
    sim::ModelBuilder::Assembly(u"sub")
        .Component(u"bolt", PRO_MDL_PART, sim::Placement::Translation(1, 0, 0))
        .Build();
    top_ = &sim::ModelBuilder::Assembly(u"top")
                .Component(u"sub", PRO_MDL_ASSEMBLY, sim::Placement::RotationZ(kQuarter, 10, 20, 30))
                .Component(u"ghost", PRO_MDL_PART)
                .Hidden()
                .AssemblyCut(u"CUT", {{{0, 0}, 1}})
                .Build();
    sub_ = top_->FindFeature(u"sub")->id;
    bolt_ = session().FindModel(u"sub", PRO_MDL_ASSEMBLY)->FindFeature(u"bolt")->id;
    // The cut's intersection path is given with zeros at build time because feature ids exist only
    // after Build. Here it is pointed at the bolt, through sub.
    top_->FindFeature(u"CUT")->intersections[0].path = {sub_, bolt_};
  }
  // Builds a component path that starts at top and follows ids; an empty list names top itself. It
  // uses EXPECT_EQ because gtest's ASSERT macros can only be used in functions that return void.
  ProAsmcomppath Path(std::vector<int> ids) {
    ProAsmcomppath path;
    EXPECT_EQ(ProAsmcomppathInit(top_->Handle(), ids.data(), static_cast<int>(ids.size()), &path), PRO_TK_NO_ERROR);
    return path;
  }

  sim::Model* top_ = nullptr;
  int sub_ = 0;
  int bolt_ = 0;
};

TEST_F(AssemblyTest, PathsResolveToTheirModels) {
  ProMdl mdl = nullptr;
  ProAsmcomppath root = Path({});
  ASSERT_EQ(ProAsmcomppathMdlGet(&root, &mdl), PRO_TK_NO_ERROR);
  EXPECT_EQ(mdl, top_->Handle());
  ProAsmcomppath leaf = Path({sub_, bolt_});
  ASSERT_EQ(ProAsmcomppathMdlGet(&leaf, &mdl), PRO_TK_NO_ERROR);
  EXPECT_EQ(mdl, session().FindModel(u"bolt", PRO_MDL_PART)->Handle());
  // Init accepts the unknown id 99. The missing component only shows when the path is resolved, as
  // not found.
  ProAsmcomppath wrong = Path({sub_, 99});
  EXPECT_EQ(ProAsmcomppathMdlGet(&wrong, &mdl), PRO_TK_E_NOT_FOUND);
  ProAsmcomppath tooDeep;
  const int ids[26] = {};
  // A table of 26 ids is longer than Init accepts, so it fails with bad inputs.
  EXPECT_EQ(ProAsmcomppathInit(top_->Handle(), ids, 26, &tooDeep), PRO_TK_BAD_INPUTS);
}

TEST_F(AssemblyTest, NestedPlacementsComposeToTheRoot) {
  ProAsmcomppath leaf = Path({sub_, bolt_});
  ProMatrix m;
  // true asks for the transform from the leaf's coordinates to the root's, and row 3 holds the
  // translation. For example, (1, 0, 0) turned a quarter about z is (0, 1, 0), and adding (10, 20,
  // 30) gives (10, 21, 30).
  ASSERT_EQ(ProAsmcomppathTrfGet(&leaf, true, m), PRO_TK_NO_ERROR);
  // The bolt's origin: (1, 0, 0) in sub, turned a quarter about z and moved.
  EXPECT_NEAR(m[3][0], 10, 1e-12);
  EXPECT_NEAR(m[3][1], 21, 1e-12);
  EXPECT_NEAR(m[3][2], 30, 1e-12);
  // Row 0 is the image of the x axis.
  EXPECT_NEAR(m[0][1], 1, 1e-12) << "its x axis now runs along y";
  ProMatrix back;
  // false gives the transform the other way, from the root to the leaf.
  ASSERT_EQ(ProAsmcomppathTrfGet(&leaf, false, back), PRO_TK_NO_ERROR);
  // Round trip of the origin point.
  double x = 0;
  // Multiplies the origin's image (10, 21, 30), as a row vector, by back's first column, then adds
  // back's translation; only the x it maps back to is checked.
  for (int k = 0; k < 3; ++k) x += m[3][k] * back[k][0];
  EXPECT_NEAR(x + back[3][0], 0, 1e-12);
}

TEST_F(AssemblyTest, AMissingModelKeepsItsNameButHasNoModel) {
  ProAsmcomp ghost{PRO_ITEM_FEATURE, top_->FindFeature(u"ghost")->id, top_->Handle()};
  ProMdl mdl = nullptr;
  EXPECT_EQ(ProAsmcompMdlGet(&ghost, &mdl), PRO_TK_E_NOT_FOUND);
  int type = 0;
  ProMdlName name;
  ASSERT_EQ(ProAsmcompMdlNameGet(&ghost, &type, name), PRO_TK_NO_ERROR);
  EXPECT_EQ(type, PRO_MDL_PART);
  EXPECT_EQ(std::u16string(name), u"ghost");
  bool hidden = false;
  ASSERT_EQ(ProModelitemIsHidden(&ghost, &hidden), PRO_TK_NO_ERROR);
  EXPECT_TRUE(hidden);
  ProAsmcomp cut{PRO_ITEM_FEATURE, top_->FindFeature(u"CUT")->id, top_->Handle()};
  EXPECT_EQ(ProAsmcompMdlGet(&cut, &mdl), PRO_TK_BAD_INPUTS) << "not a component";
}

TEST_F(AssemblyTest, CutsGiveTheComponentsTheyIntersect) {
  ProFeature cut{PRO_ITEM_FEATURE, top_->FindFeature(u"CUT")->id, top_->Handle()};
  int type = 0;
  ASSERT_EQ(ProFeatureTypeGet(&cut, &type), PRO_TK_NO_ERROR);
  EXPECT_EQ(type, PRO_FEAT_ASSEMBLY_CUT);
  ProFeatintersection* intersections = nullptr;
  ASSERT_EQ(ProFeatureAsmintersectionsCollect(&cut, &intersections), PRO_TK_NO_ERROR);
  int count = 0;
  ASSERT_EQ(ProArraySizeGet(intersections, &count), PRO_TK_NO_ERROR);
  ASSERT_EQ(count, 1);
  ProAsmcomppath path;
  int flag = 0;
  ASSERT_EQ(ProFeatintersectionDataGet(intersections[0], &path, &flag), PRO_TK_NO_ERROR);
  EXPECT_EQ(path.owner, top_->Handle());
  // The two ids are sub and bolt, as set at the end of SetUp, and flag 1 is the value given to
  // AssemblyCut.
  ASSERT_EQ(path.tableNum, 2);
  EXPECT_EQ(path.compIdTable[1], bolt_);
  EXPECT_EQ(flag, 1);
  // The handle is copied out so it can still be passed after the array is freed. Freeing the array
  // ends every intersection it held, so DataGet on the copy fails.
  ProFeatintersection first = intersections[0];
  EXPECT_EQ(ProFeatintersectionProarrayFree(intersections), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProFeatintersectionDataGet(first, &path, &flag), PRO_TK_BAD_INPUTS) << "freed with its array";
}

TEST_F(AssemblyTest, ItemsOfAModelTypeNameTheModelOrAComponentsModel) {
  ProModelitem self, component;
  ASSERT_EQ(ProMdlToModelitem(top_->Handle(), &self), PRO_TK_NO_ERROR);
  ProMdl mdl = nullptr;
  ASSERT_EQ(ProModelitemMdlGet(&self, &mdl), PRO_TK_NO_ERROR);
  EXPECT_EQ(mdl, top_->Handle());
  // The item type is PRO_ITEM_PART, yet an item of top with sub's feature id names sub's own
  // model, which is an assembly.
  ASSERT_EQ(ProModelitemInit(top_->Handle(), sub_, PRO_ITEM_PART, &component), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProModelitemMdlGet(&component, &mdl), PRO_TK_NO_ERROR);
  EXPECT_EQ(mdl, session().FindModel(u"sub", PRO_MDL_ASSEMBLY)->Handle());
}

}  // namespace
