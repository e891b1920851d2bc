// Component paths read from entries, and a component's transform into the
// root as the host receives it.
#include <cmath>

#include "ModelDataFixture.h"
#include "model/ComponentQueue.h"
#include "model/HostTransform.h"
#include "sim/host/HostValues.h"

namespace {

// A quarter turn in radians. Its cosine is not exactly zero, so the turned matrix below is
// compared within a tolerance.
constexpr double kQuarter = 1.5707963267948966;

// The root "pump" places "sub", turned a quarter about z and moved to (10, 20, 30), which places
// "bolt" moved by (1, 0, 0). It also places a part that is itself named "pump".
class ComponentTransformTest : public ModelDataTest {
 protected:
  void SetUp() override {
    ModelDataTest::SetUp();
    // Each model is built before the assembly that places it. A component whose model is absent
    // would be skipped as missing.
    sim::ModelBuilder::Part(u"bolt").Build();
    // A part named like the assembly it sits in.
    sim::ModelBuilder::Part(u"pump").Build();
    sim::ModelBuilder::Assembly(u"sub").Component(u"bolt", PRO_MDL_PART, sim::Placement::Translation(1, 0, 0)).Build();
    root_ = &sim::ModelBuilder::Assembly(u"pump")
                 .Component(u"sub", PRO_MDL_ASSEMBLY, sim::Placement::RotationZ(kQuarter, 10, 20, 30))
                 .Component(u"pump", PRO_MDL_PART, sim::Placement::Translation(10, 20, 30))
                 .Build();
    sub_ = root_->FindFeature(u"sub")->id;
    // The bolt's id is a feature id inside "sub", not the root, so its entry lists both ids from
    // the root down: [sub_, bolt_].
    bolt_ = session().FindModel(u"sub", PRO_MDL_ASSEMBLY)->FindFeature(u"bolt")->id;
    pumpPart_ = root_->FindFeature(u"pump")->id;
    // Paths built from entries are owned by this root, as EntriesGiveTheirComponentIds checks, so
    // it must be set before any entry is read.
    PlugInRecordAccess::SetRootModel(*plugIn, root_->Handle());
  }
  sim::Model& Model(std::u16string_view name, int type) { return *session().FindModel(name, type); }
  // The matrix that ComponentTransform hands out for the queue's front entry.
  std::vector<double> TransformOf(const std::u16string& entry, ProMdl model) {
    // Clearing the queues first makes the appended entry the front one that ComponentTransform
    // reads. Otherwise entries left over from an earlier call would stand in front.
    ClearNameQueues();
    ComponentQueue().Append(entry);
    ComPtr<HostMatrix4> matrix;
    EXPECT_EQ(plugIn->ComponentTransform(model, matrix.Put()), S_OK);
    std::vector<double> elements;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        // A NaN start value means a missing matrix gives sixteen NaNs, and NaN never equals an
        // expected number.
        double value = std::nan("");
        if (matrix) matrix->GetElement(i, j, &value);
        elements.push_back(value);
      }
    return elements;
  }
  // Row by row: element 4 * i + j is row i, column j, matching TransformOf's loop.
  static std::vector<double> Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

  sim::Model* root_ = nullptr;
  int sub_ = 0;
  int bolt_ = 0;
  int pumpPart_ = 0;
};

// Text between commas that is not an int reads as 0, and empty text is dropped. For example,
// "bolt[3,,4]" gives {3, 4} and "bolt[x,-2]" gives {0, -2}. A name with no brackets gives an empty
// path, yet the call still succeeds.
TEST_F(ComponentTransformTest, EntriesGiveTheirComponentIds) {
  struct Case {
    std::string entry;
    std::vector<int> ids;
  };
  const Case cases[] = {
      {"bolt[12,7,30]", {12, 7, 30}},
      {"bolt[5]", {5}},
      {"bolt", {}},
      {"pump", {}},
      {"bolt[]", {}},
      {"bolt[ 8 ]", {8}},
      {"bolt[3,,4]", {3, 4}},
      {"bolt[x,-2]", {0, -2}},
      // An id outside int reads as none.
      {"bolt[99999999999,1]", {0, 1}},
      {"bolt[4294967297]", {0}},
      {"bolt[-4294967295,2]", {0, 2}},
      {"bolt[2147483647,-2147483648]", {2147483647, -2147483647 - 1}},
      {"PEPIPlaceholder", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    ProAsmcomppath path;
    ASSERT_EQ(plugIn->ComponentPathFromName(c.entry, "unused", &path), S_OK);
    EXPECT_EQ(path.owner, root_->Handle());
    EXPECT_EQ(std::vector<int>(path.compIdTable, path.compIdTable + path.tableNum), c.ids);
  }
}

// An entry holding exactly PRO_MAX_ASSEMBLY_LEVEL ids fills the table, and any id past that limit
// makes the call fail.
TEST_F(ComponentTransformTest, APathDeeperThanAnAssemblyCanBeIsRefused) {
  std::string entry = "deep[1";
  for (int i = 2; i <= PRO_MAX_ASSEMBLY_LEVEL; ++i) entry.append(",").append(std::to_string(i));
  ProAsmcomppath path;
  ASSERT_EQ(plugIn->ComponentPathFromName(entry + "]", "deep", &path), S_OK);
  EXPECT_EQ(path.tableNum, PRO_MAX_ASSEMBLY_LEVEL);
  EXPECT_EQ(path.compIdTable[PRO_MAX_ASSEMBLY_LEVEL - 1], PRO_MAX_ASSEMBLY_LEVEL);
  EXPECT_EQ(plugIn->ComponentPathFromName(entry + ",26]", "deep", &path), E_FAIL);
  EXPECT_EQ(plugIn->ComponentPathFromName(entry + ",26,27,28,29,30]", "deep", &path), E_FAIL);

  // A refused path initialisation fails the call even for a short, valid entry.
  creoFaults().FailOnce("ProAsmcomppathInit", PRO_TK_BAD_INPUTS);
  EXPECT_EQ(plugIn->ComponentPathFromName("bolt[5]", "bolt", &path), E_FAIL);
}

TEST_F(ComponentTransformTest, AComponentIsPlacedByItsTransformIntoTheRoot) {
  const std::u16string entry = u"bolt[" + platform::ToUtf16(std::to_string(sub_)) + u"," +
                               platform::ToUtf16(std::to_string(bolt_)) + u"]";
  const std::vector<double> m = TransformOf(entry, Model(u"bolt", PRO_MDL_PART).Handle());
  // The bolt sits at (1, 0, 0) in sub, which is turned a quarter about z and
  // moved to (10, 20, 30): its x axis runs along the root's y axis. The host
  // holds the axes in columns and the origin in the fourth column.
  const std::vector<double> expected = {0, -1, 0, 10, 1, 0, 0, 21, 0, 0, 1, 30, 0, 0, 0, 1};
  // Read by rows, elements 3, 7 and 11 are the origin. The bolt's (1, 0, 0) turns to (0, 1, 0) and
  // is moved by (10, 20, 30), giving (10, 21, 30).
  ASSERT_EQ(m.size(), expected.size());
  for (std::size_t k = 0; k < m.size(); ++k) EXPECT_NEAR(m[k], expected[k], 1e-12) << k;
}

// The part shares the root's name, yet it gets its own translation from its entry's id, not the
// identity that the root gets.
TEST_F(ComponentTransformTest, ThePlacementOfAPartNamedLikeItsAssemblyIsItsOwn) {
  const std::u16string entry = u"pump[" + platform::ToUtf16(std::to_string(pumpPart_)) + u"]";
  const std::vector<double> m = TransformOf(entry, Model(u"pump", PRO_MDL_PART).Handle());
  EXPECT_EQ(m[3], 10);
  EXPECT_EQ(m[7], 20);
  EXPECT_EQ(m[11], 30);
}

// For the root's handle, the front entry plays no part, whether it names a component, is empty or
// names a part without ids.
TEST_F(ComponentTransformTest, TheRootIsPlacedByTheIdentity) {
  // Whatever entry is in front, and with no entry at all.
  const std::u16string sub = u"sub[" + platform::ToUtf16(std::to_string(sub_)) + u"]";
  EXPECT_EQ(TransformOf(sub, root_->Handle()), Identity());
  EXPECT_EQ(TransformOf(u"", root_->Handle()), Identity());
  EXPECT_EQ(TransformOf(u"pump", root_->Handle()), Identity());
}

TEST_F(ComponentTransformTest, FailuresLeaveTheCallerWithoutAMatrix) {
  const std::u16string entry = u"sub[" + platform::ToUtf16(std::to_string(sub_)) + u"]";
  const ProMdl sub = Model(u"sub", PRO_MDL_ASSEMBLY).Handle();
  struct Case {
    std::string what;
    std::u16string entry;
    std::function<void()> arrange;
    HRESULT result;
  };
  // The "path unknown" case uses id 4711, which no feature of the root carries, so no transform
  // can be read for it.
  const Case cases[] = {
      {"name unreadable", entry, [&] { creoFaults().FailOnce("ProMdlNameGet", PRO_TK_GENERAL_ERROR); }, E_FAIL},
      {"path refused", entry, [&] { creoFaults().FailOnce("ProAsmcomppathInit", PRO_TK_BAD_INPUTS); }, E_FAIL},
      {"path unknown", u"sub[4711]", [] {}, E_FAIL},
      {"transform unreadable", entry,
       [&] { creoFaults().FailOnce("ProAsmcomppathTrfGet", PRO_TK_GENERAL_ERROR); }, E_FAIL},
      {"no host matrix", entry, [&] { FailNextHostCall("HostMatrix4::Create", E_OUTOFMEMORY); }, E_OUTOFMEMORY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearNameQueues();
    ComponentQueue().Append(c.entry);
    c.arrange();
    // A non-null dummy is set before each call so the test can see that every failure resets the
    // out pointer to nullptr.
    HostMatrix4* matrix = reinterpret_cast<HostMatrix4*>(0x1);
    EXPECT_EQ(plugIn->ComponentTransform(sub, &matrix), c.result);
    EXPECT_EQ(matrix, nullptr);
  }
  // A null out pointer is answered with E_POINTER before any transform is looked up.
  EXPECT_EQ(plugIn->ComponentTransform(sub, nullptr), E_POINTER);
}

}  // namespace
