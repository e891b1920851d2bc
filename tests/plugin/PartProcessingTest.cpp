// One part into the host: the regeneration rule, what the part receives in
// which geometry mode, its "Body Name:" selections and its parameter visits.
#include <nlohmann/json.hpp>

#include "PlugInFixture.h"

namespace {

using simhost::EventRecord;

// A part named bracket is shown and the plug-in initialized before each test. Events from setup
// are cleared, so each test sees only its own.
class PartProcessingTest : public PlugInTest {
 protected:
  void SetUp() override {
    PlugInTest::SetUp();
    part_ = &ShowPart(u"bracket");
    ASSERT_EQ(Initialize(), S_OK);
    ClearEvents();
  }
  sim::Model* part_ = nullptr;
};

TEST_F(PartProcessingTest, RegenerationRule) {
  // The expected warning event, built from the module's text for the unattached case.
  const std::string unattached = "warning " + platform::ToUtf8(Text(u"Pro_MSG_Warn_RegenUnattached"));
  struct Case {
    std::vector<ProError> statuses;
    HRESULT result;
    std::size_t calls;
    std::vector<std::string> events;
    std::vector<std::string> creoMessages;
  };
  // Each regeneration consumes one scripted status. A run of -56 retries up to three calls, then
  // fails. After a -56, a -55 ends with the unattached warning and S_OK, while a -1 ends with
  // E_FAIL and no message to the CAD program.
  const Case cases[] = {
      {{0}, S_OK, 1, {}, {}},
      {{PRO_TK_UNATTACHED_FEATS}, S_OK, 1, {unattached}, {"KVVER18_2 Regen Unattached Warning"}},
      {{-56, -56, -56, -56}, E_FAIL, 3, {"error PI_ERR_REGEN"}, {"KVVER18_2 Regen Again Failed Warning"}},
      {{-56, -56, 0}, S_OK, 3, {}, {}},
      {{-56, -55}, S_OK, 2, {unattached}, {"KVVER18_2 Regen Unattached Warning"}},
      {{-56, -1}, E_FAIL, 2, {"error PI_ERR_REGEN"}, {}},
      {{PRO_TK_GENERAL_ERROR}, E_FAIL, 1, {"error PI_ERR_REGEN"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.statuses));
    ClearEvents();
    session().Messages().clear();
    part_->ScriptRegeneration(c.statuses);
    // The number of regeneration calls is measured by how many flag entries were added.
    const std::size_t before = part_->RegenerationFlags().size();
    EXPECT_EQ(plugIn->RegenerateModel(part_->Handle(), CQXPlugInObject::kRegenFlags), c.result);
    EXPECT_EQ(part_->RegenerationFlags().size() - before, c.calls);
    EXPECT_EQ(Events(), c.events);
    EXPECT_EQ(CreoMessages(), c.creoMessages);
    // The script is cleared, so a leftover status cannot reach the next case.
    part_->ScriptRegeneration({});
  }
}

TEST_F(PartProcessingTest, RegenerationMessagesComeFromTheModulesMessageFile) {
  part_->ScriptRegeneration({PRO_TK_UNATTACHED_FEATS});
  plugIn->RegenerateModel(part_->Handle(), 0);
  ASSERT_EQ(session().Messages().size(), 1u);
  EXPECT_EQ(session().Messages()[0].file, u"KV182MSF.txt");
  // The message is shown without an argument.
  EXPECT_FALSE(session().Messages()[0].hasArgument);
}

TEST_F(PartProcessingTest, RegenerationFlagsFollowTheSimulationMode) {
  // Outside simulation mode the flags ask for no resolve mode. Inside it, no flags are used.
  EXPECT_EQ(CQXPlugInObject::RegenerationFlags(), PRO_REGEN_NO_RESOLVE_MODE);
  session().SimulationModeActive() = true;
  EXPECT_EQ(CQXPlugInObject::RegenerationFlags(), PRO_REGEN_NO_FLAGS);
  creoFaults().FailOnce("ProMechanicaIsActive", PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(CQXPlugInObject::RegenerationFlags(), PRO_REGEN_NO_RESOLVE_MODE) << "a failing query counts as off";
}

TEST_F(PartProcessingTest, ARefreshWithoutAStreamOfThePartIsAFirstTransfer) {
  // Only a component's stream, and a stream that is named but missing.
  for (const auto& names : {std::vector<std::pair<std::u16string, std::u16string>>{{u"asm[3]", u"P1"}},
                            std::vector<std::pair<std::u16string, std::u16string>>{{u"bracket", u"P2"}}}) {
    // The first storage holds only a component's stream. The second names the part but points to a
    // stream that is not there.
    ComPtr<IStorage> input = InputStorage(names, {{u"P1", {0xCB, 0xE8}}});
    const std::size_t regenerations = part_->RegenerationFlags().size();
    EXPECT_EQ(TransferCurrent(input.Get()), S_OK);
    // No regeneration runs for either storage, as in a first transfer.
    EXPECT_EQ(part_->RegenerationFlags().size(), regenerations);
  }
}

TEST_F(PartProcessingTest, BodyListsBecomeBodyNameSelections) {
  // The body step's lists as a geometry transfer leaves them.
  hostFaults().OnCall("HostModel::AttachGeometry", 1, [this] {
    PartDataCollector* context = plugIn->GetCollector();
    (*context->GetBodyList1())[4] = 17;
    (*context->GetBodyList2())[4] = 18;
    (*context->GetBodyList3())[19] = BstrHolder(u"Curve body");
  });
  ASSERT_EQ(TransferCurrent(), S_OK);
  const nlohmann::json saved = nlohmann::json::parse(host.Data().saves.back().json);
  const nlohmann::json& selections = saved["parts"][0]["children"][0]["namedSelections"];
  ASSERT_EQ(selections.size(), 3u);
  // From the first list, entry 4 mapped to 17 gives the value "bracket[4]". From the second, 4
  // mapped to 18 gives "bracket.4". From the third, key 19 gives its own text.
  const std::pair<int, std::string> expected[] = {{17, "bracket[4]"}, {18, "bracket.4"}, {19, "Curve body"}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(selections[i]["kind"], 11);
    EXPECT_EQ(selections[i]["name"], "Body Name:");
    EXPECT_EQ(selections[i]["entity"], expected[i].first);
    EXPECT_EQ(selections[i]["value"], expected[i].second);
  }
}

TEST_F(PartProcessingTest, TheParameterLevelDecidesWhichVisitsRun) {
  struct Case {
    int level;
    int parameterVisits, dimensionVisits, featureVisits;
  };
  // At level 2 the parameters of the part's one feature are visited too.
  for (const Case c : {Case{0, 0, 0, 0}, Case{1, 1, 1, 0}, Case{2, 2, 1, 1}}) {
    simhost::SettingsValues settings = NoGeometry();
    settings.parameterLevel = c.level;
    settings.transferParameters = 1;
    // Initializing again before each case applies that case's settings.
    ASSERT_EQ(Initialize(settings), S_OK);
    const int parameters = creoFaults().CallCount("ProParameterVisit");
    const int dimensions = creoFaults().CallCount("ProSolidDimensionVisit");
    const int features = creoFaults().CallCount("ProSolidFeatVisit");
    ASSERT_EQ(TransferCurrent(), S_OK);
    EXPECT_EQ(creoFaults().CallCount("ProParameterVisit") - parameters, c.parameterVisits) << c.level;
    EXPECT_EQ(creoFaults().CallCount("ProSolidDimensionVisit") - dimensions, c.dimensionVisits) << c.level;
    EXPECT_EQ(creoFaults().CallCount("ProSolidFeatVisit") - features, c.featureVisits) << c.level;
  }
}

TEST_F(PartProcessingTest, WorkPointsAreVisitedOnlyWhenAsked) {
  // Asked: one feature visit finds the datum points; not asked: none.
  for (const int asked : {1, 0}) {
    SCOPED_TRACE(asked);
    simhost::SettingsValues settings = NoGeometry();
    settings.transferWorkPoints = asked;
    ASSERT_EQ(Initialize(settings), S_OK);
    const int features = creoFaults().CallCount("ProSolidFeatVisit");
    ASSERT_EQ(TransferCurrent(), S_OK);
    // Asked gives exactly one feature visit. Not asked gives none.
    EXPECT_EQ(creoFaults().CallCount("ProSolidFeatVisit") - features, asked);
  }
}

TEST_F(PartProcessingTest, APartWithoutGeometryGetsNoMassProperties) {
  const int massQueries = creoFaults().CallCount("ProSolidMassPropertyGet");
  ASSERT_EQ(TransferCurrent(), S_OK);
  // No mass property query runs, and the saved part has neither volume nor centre of gravity.
  EXPECT_EQ(creoFaults().CallCount("ProSolidMassPropertyGet"), massQueries);
  const nlohmann::json saved = nlohmann::json::parse(host.Data().saves.back().json);
  const nlohmann::json& part = saved["parts"][0]["children"][0];
  EXPECT_FALSE(part.contains("volume"));
  EXPECT_FALSE(part.contains("centreOfGravity"));
}

TEST_F(PartProcessingTest, TheContextIsDroppedAfterTheBodyStepAndKeptBeforeIt) {
  ASSERT_EQ(TransferCurrent(), S_OK);
  EXPECT_EQ(plugIn->GetCollector(), nullptr);
  // A failing name query makes the part fail before its body step, so the collector is left in
  // place.
  creoFaults().FailOnce("ProMdlNameGet", PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(TransferCurrent(), E_FAIL);
  EXPECT_NE(plugIn->GetCollector(), nullptr) << "a part that failed before its bodies leaves the context";
}

TEST_F(PartProcessingTest, TheHostPartsOfATransferAreReleasedAtItsEnd) {
  ASSERT_EQ(TransferCurrent(), S_OK);
  // After a successful transfer, the current host part and both targets are cleared.
  EXPECT_EQ(plugIn->GetCurrentHostPart(), nullptr);
  EXPECT_EQ(plugIn->GetGeometryTarget(), nullptr);
  EXPECT_EQ(plugIn->GetPointTarget(), nullptr);
}

}  // namespace
