// The road of one transfer: the model chosen, the storage attached, the host
// told of the transfer, the output saved, and every failure's result.
#include <nlohmann/json.hpp>

#include "host/ClassIds.h"
#include "platform/ClassRegistry.h"
#include "platform/Environment.h"
#include "platform/TaskMemory.h"
#include "sim/host/HostStorage.h"
#include "PlugInFixture.h"

namespace {

using simhost::EventRecord;

// Each test starts with the plug-in initialized and the event log cleared, so Events() shows only
// what the test's own transfer produced.
class SessionFlowTest : public PlugInTest {
 protected:
  void SetUp() override {
    PlugInTest::SetUp();
    ASSERT_EQ(Initialize(), S_OK);
    ClearEvents();
  }

 public:
  // Initializes again with geometryMode 0, which the body-step cases use to send B-rep bodies
  // instead of no geometry.
  void InitializeBrep() {
    simhost::SettingsValues settings = NoGeometry();
    settings.geometryMode = 0;
    ASSERT_EQ(Initialize(settings), S_OK);
  }
  // The host's output file as the last save wrote it.
  nlohmann::json Saved() const {
    // Returns a null json when nothing was saved; otherwise parses the most recent save.
    if (host.Data().saves.empty()) return nullptr;
    return nlohmann::json::parse(host.Data().saves.back().json);
  }
};

TEST_F(SessionFlowTest, APartWithoutGeometryIsTransferredAndSaved) {
  ShowPart(u"bracket");
  ASSERT_EQ(TransferCurrent(), S_OK);

  // The begin event carries an empty name here. Both progress events come after end, and the last
  // one reports 100 of 100.
  EXPECT_EQ(Events(), (std::vector<std::string>{"begin ", "end", "progress 95 0", "progress 100 100"}));
  EXPECT_EQ(host.Events()[2].text, Text(u"PI_MSG_TRANSFER"));
  EXPECT_EQ(host.Events()[3].text, Text(u"PI_MSG_TRANS_COMP"));
  ASSERT_EQ(host.Data().saves.size(), 1u);
  EXPECT_EQ(host.Data().saves[0].path, OutputFile());
  EXPECT_EQ(host.Data().saves[0].option1, 0);
  EXPECT_EQ(host.Data().saves[0].option2, 1);

  // The part made for the model carries the document name; the part holding
  // its data, the model's name.
  const nlohmann::json saved = Saved();
  ASSERT_EQ(saved["parts"].size(), 1u);
  const nlohmann::json& root = saved["parts"][0];
  EXPECT_EQ(root["made"], "CreatePart");
  ASSERT_EQ(root["children"].size(), 1u);
  EXPECT_EQ(root["children"][0]["name"], "bracket");
  // The document name built for the active model: its name and type.
  EXPECT_EQ(root["name"], "bracket.prt");
  EXPECT_EQ(root["children"][0]["documentName"], root["name"]);
  EXPECT_TRUE(root["children"][0]["bodies"].empty());
  // Checked after the save: the host's part tree is already empty again.
  EXPECT_TRUE(host.TopParts().empty()) << "the host model is reset after saving";
}

// For each case the session and host faults are reset, one failure is arranged, and the test
// checks the result code, the error events, at least one host reset, and that no save was added.
TEST_F(SessionFlowTest, FailuresOfTheRoad) {
  struct Case {
    const char* name;
    std::function<void(SessionFlowTest&)> arrange;
    HRESULT expected;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"no current model", [](SessionFlowTest&) {}, E_FAIL, {"error PI_ERR_NO_MODEL"}},
      {"model type unreadable",
       [](SessionFlowTest& t) {
         t.ShowPart();
         // A failed type read is reported as an unknown entity and, later, as no valid body.
         t.creoFaults().FailFrom("ProMdlTypeGet", PRO_TK_GENERAL_ERROR);
       },
       E_FAIL,
       {"error PI_ERR_UNK_ENT", "error PI_ERR_NO_VAL_BOD"}},
      {"part name unreadable",
       [](SessionFlowTest& t) {
         t.ShowPart();
         t.creoFaults().FailOnce("ProMdlNameGet", PRO_TK_GENERAL_ERROR);
       },
       E_FAIL,
       {"error PI_ERR_NO_DATA", "error PI_ERR_NO_VAL_BOD"}},
      {"host part not made",
       [](SessionFlowTest& t) {
         t.ShowPart();
         // When the host refuses to make the part, the only error is no valid body.
         t.FailNextHostCall("HostModel::CreatePart");
       },
       E_FAIL,
       {"error PI_ERR_NO_VAL_BOD"}},
      {"builder not made",
       [](SessionFlowTest& t) {
         t.ShowPart();
         // The builder fails with E_OUTOFMEMORY, yet the transfer answers E_FAIL. The registry
         // failure is cleared after each transfer so later cases can create the builder.
         platform::ClassRegistry::FailCreation(CLSID_HostGeometryBuilder, E_OUTOFMEMORY);
       },
       E_FAIL,
       {"error PI_ERR_NO_VAL_BOD"}},
      // Without geometry the part counted as valid before the host refused it.
      {"geometry refused",
       [](SessionFlowTest& t) {
         t.ShowPart();
         t.FailNextHostCall("HostModel::AttachGeometry");
       },
       E_FAIL,
       {}},
      {"transfer end refused",
       [](SessionFlowTest& t) {
         t.ShowPart();
         // The host's own refusal code comes back unchanged as the transfer's result, with no
         // error event.
         t.FailNextHostCall("HostConnection::OnTransferEnd", E_ACCESSDENIED);
       },
       E_ACCESSDENIED,
       {}},
      {"output not saved",
       [](SessionFlowTest& t) {
         t.ShowPart();
         t.FailNextHostCall("HostModel::SaveToFile", STG_E_CANTSAVE);
       },
       STG_E_CANTSAVE,
       {}},
      // The B-rep body step: the surface visit that sends the faces fails.
      {"body step fails",
       [](SessionFlowTest& t) {
         t.ShowPart();
         t.InitializeBrep();
         // The surface visit fails with a general error, which is reported only as no valid body.
         // A bad-inputs code, as in the next case, adds a no-data error.
         t.creoFaults().FailOnce("ProSolidSurfaceVisit", PRO_TK_GENERAL_ERROR, 2);
       },
       E_FAIL,
       {"error PI_ERR_NO_VAL_BOD"}},
      {"body step cannot read the part",
       [](SessionFlowTest& t) {
         t.ShowPart();
         t.InitializeBrep();
         t.creoFaults().FailOnce("ProSolidSurfaceVisit", PRO_TK_BAD_INPUTS, 2);
       },
       E_FAIL,
       {"error PI_ERR_NO_DATA", "error PI_ERR_NO_VAL_BOD"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from a fresh simulated session, so faults and models from earlier cases do
    // not leak in.
    sim::Session::Reset();
    hostFaults().Clear();
    ASSERT_EQ(Initialize(), S_OK);
    c.arrange(*this);
    // Reset and save counts are taken before the transfer so that the checks below measure only
    // this case.
    const int resets = host.Data().resets;
    const std::size_t saves = host.Data().saves.size();
    ClearEvents();
    EXPECT_EQ(TransferCurrent(), c.expected);
    platform::ClassRegistry::ClearFailures();
    EXPECT_EQ(Events(EventRecord::Type::Error), c.errors);
    EXPECT_GE(host.Data().resets, resets + 1) << "a failed transfer leaves nothing in the host model";
    EXPECT_TRUE(host.TopParts().empty());
    // The save count is not checked for the case whose save was made to fail.
    if (c.expected != STG_E_CANTSAVE) {
      EXPECT_EQ(host.Data().saves.size(), saves);
    }
  }
}

TEST_F(SessionFlowTest, AFailedTransfersPartsNeverReachTheNextOutput) {
  ShowPart(u"first");
  // The first transfer fails when it ends. The second output must then hold only the second part,
  // with no leftover from the first.
  hostFaults().FailOnce("HostConnection::OnTransferEnd", 1);
  ASSERT_TRUE(FAILED(TransferCurrent()));
  ShowPart(u"second");
  ASSERT_EQ(TransferCurrent(), S_OK);
  const nlohmann::json saved = Saved();
  ASSERT_EQ(saved["parts"].size(), 1u);
  EXPECT_EQ(saved["parts"][0]["children"][0]["name"], "second");
}

TEST_F(SessionFlowTest, AnUnknownGeometryModeSendsNoValidBody) {
  ShowPart();
  struct Case {
    int mode;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {7, {"error PI_ERR_NO_VAL_BOD"}},  // no such mode: nothing sent, no valid part
  };
  for (const Case& c : cases) {
    simhost::SettingsValues settings = NoGeometry();
    settings.geometryMode = c.mode;
    ASSERT_EQ(Initialize(settings), S_OK);
    ClearEvents();
    EXPECT_EQ(TransferCurrent(), E_FAIL) << c.mode;
    EXPECT_EQ(Events(EventRecord::Type::Error), c.errors) << c.mode;
    EXPECT_TRUE(host.Data().saves.empty()) << c.mode;
  }
}

TEST_F(SessionFlowTest, WithoutAnOutputPathTheTransferEndsAfterTheLastPhase) {
  ShowPart();
  // Initializes with an empty output path.
  ASSERT_EQ(plugIn->Initialize(nullptr, InitStorage(NoGeometry(), u"").Get()), S_OK);
  ClearEvents();
  // The transfer fails with E_INVALIDARG after the (95, 0) progress event, before any completion
  // event.
  EXPECT_EQ(TransferCurrent(), E_INVALIDARG);
  EXPECT_EQ(Events(), (std::vector<std::string>{"begin ", "end", "progress 95 0"}));
  EXPECT_TRUE(host.TopParts().empty());
}

TEST_F(SessionFlowTest, TheDocumentNameChoosesTheModel) {
  ShowPart(u"shown");
  // An allocated but empty name goes to model opening, which finds no type.
  BstrHolder empty(u"");
  // The empty name leads to the active-document error and E_FAIL.
  EXPECT_EQ(plugIn->GetAssembly(empty, nullptr), E_FAIL);
  EXPECT_EQ(Events(EventRecord::Type::Error), (std::vector<std::string>{"error PI_ERR_ACT_DOC"}));

  // The developer switch ignores the name and takes the shown model.
  platform::ScopedEnv useActive(u"USE_ACTIVE_PROI_MODEL", u"");
  ClearEvents();
  EXPECT_EQ(plugIn->GetAssembly(BstrHolder(u"C:\\elsewhere\\other.prt"), nullptr), S_OK);
  EXPECT_EQ(Events()[0], "begin C:\\elsewhere\\other.prt") << "the host is told the name it gave";
  EXPECT_EQ(Saved()["parts"][0]["children"][0]["name"], "shown");
}

TEST_F(SessionFlowTest, AnInputThatIsNoStorageIsRefused) {
  ShowPart();
  // The connection object is passed where storage is expected. It is refused with the no-storage
  // error alone.
  EXPECT_EQ(TransferCurrent(connection.Get()), E_FAIL);
  EXPECT_EQ(Events(), (std::vector<std::string>{"error PI_ERR_NO_STG"}));
}

TEST_F(SessionFlowTest, TheRegenerationOptionIsSwitchedForTheTransferOnly) {
  ShowPart();
  struct Case {
    std::u16string before;
    std::vector<std::u16string> sets;
  };
  // Uppercase RESOLVE_MODE is switched to no_resolve_mode for the transfer and then set back.
  // Lowercase resolve_mode is set once, to its own value. In both cases the value ends as it
  // began.
  const Case cases[] = {
      {u"RESOLVE_MODE", {u"no_resolve_mode", u"RESOLVE_MODE"}},
      {u"resolve_mode", {u"resolve_mode"}},
  };
  for (const Case& c : cases) {
    session().SetConfigOption(u"regen_failure_handling", c.before);
    const std::size_t first = session().ConfigSets().size();
    ASSERT_EQ(TransferCurrent(), S_OK);
    std::vector<std::u16string> sets;
    // Only the sets made since this transfer began, and only for this option, are collected.
    for (std::size_t i = first; i < session().ConfigSets().size(); ++i) {
      if (session().ConfigSets()[i].option == u"regen_failure_handling") sets.push_back(session().ConfigSets()[i].value);
    }
    EXPECT_EQ(sets, c.sets);
    EXPECT_EQ(session().ConfigOption(u"regen_failure_handling"), c.before);
  }
}

TEST_F(SessionFlowTest, AnUnreadableRegenerationOptionIsLeftAsTheUserSetIt) {
  ShowPart();
  session().SetConfigOption(u"regen_failure_handling", u"RESOLVE_MODE");
  ASSERT_EQ(TransferCurrent(), S_OK);
  session().SetConfigOption(u"regen_failure_handling", u"resolve_mode");
  // When the option cannot be read, it is neither switched nor restored, so the user's value
  // stays.
  session().Failures().FailOnce("ProConfigoptGet", PRO_TK_GENERAL_ERROR);
  ASSERT_EQ(TransferCurrent(), S_OK);
  EXPECT_EQ(session().ConfigOption(u"regen_failure_handling"), u"resolve_mode");
}

TEST_F(SessionFlowTest, AProgramStartedForTheHostWritesItsTrailToTheTemporaryFolder) {
  ShowPart();
  platform::ScopedEnv temp(u"TEMP", u"D:\\tmp");
  ASSERT_EQ(TransferCurrent(), S_OK);
  // Without the kill-at-end flag, trail_dir is not set. With the flag it comes from TEMP, or from
  // TMP once TEMP is gone.
  EXPECT_EQ(session().ConfigOption(u"trail_dir"), u"");
  plugIn->SetKillProcessAtEnd(1);
  ASSERT_EQ(TransferCurrent(), S_OK);
  EXPECT_EQ(session().ConfigOption(u"trail_dir"), u"D:\\tmp");
  platform::ScopedEnv noTemp(u"TEMP", std::nullopt);
  platform::ScopedEnv tmp(u"TMP", u"E:\\t");
  ASSERT_EQ(TransferCurrent(), S_OK);
  EXPECT_EQ(session().ConfigOption(u"trail_dir"), u"E:\\t");
}

TEST_F(SessionFlowTest, AnExceptionEndsTheTransferCleanly) {
  ShowPart();
  session().SetConfigOption(u"regen_failure_handling", u"RESOLVE_MODE");
  // The next block of task memory after the transfer began cannot be had.
  hostFaults().OnCall("HostConnection::OnTransferBegin", 1, [] { platform::TaskMemory::FailAllocation(1); });
  const int resets = host.Data().resets;
  // The transfer answers DISP_E_EXCEPTION, restores the regeneration option, drops its collector
  // and resets the host model.
  EXPECT_EQ(TransferCurrent(), DISP_E_EXCEPTION);
  // Lifts the allocation failure so the next transfer can allocate again.
  platform::TaskMemory::ClearFailure();
  EXPECT_EQ(Events(EventRecord::Type::Error), (std::vector<std::string>{"error PI_ERR_EXCEPTION"}));
  EXPECT_EQ(session().ConfigOption(u"regen_failure_handling"), u"RESOLVE_MODE");
  EXPECT_EQ(plugIn->GetCollector(), nullptr);
  EXPECT_GT(host.Data().resets, resets);

  // The next transfer starts afresh.
  ClearEvents();
  EXPECT_EQ(TransferCurrent(), S_OK);
}

TEST_F(SessionFlowTest, ConvertAssemblyAnswersByOutputType) {
  ShowPart();
  BSTR path = nullptr;
  EXPECT_EQ(plugIn->ConvertAssembly(nullptr, kOutputFileType_SAT, &path), S_FALSE);
  EXPECT_EQ(platform::BstrView(path), OutputFile());
  SysFreeString(path);
  EXPECT_EQ(plugIn->ConvertAssembly(nullptr, kOutputFileType_GXDF, &path), S_OK);
  SysFreeString(path);
  EXPECT_EQ(host.Data().saves.size(), 2u);

  ASSERT_EQ(plugIn->Initialize(nullptr, InitStorage(NoGeometry(), u"").Get()), S_OK);
  ClearEvents();
  EXPECT_EQ(plugIn->ConvertAssembly(nullptr, kOutputFileType_Default, &path), E_UNEXPECTED);
  EXPECT_EQ(path, nullptr);
  EXPECT_TRUE(Events().empty()) << "nothing is opened";
}

TEST_F(SessionFlowTest, SelectiveUpdateKeepsItsFlagUntilInitializeAndItsNamesUntilTerminate) {
  ShowPart();
  EXPECT_EQ(plugIn->SelectiveUpdate(nullptr, connection.Get(), nullptr), S_OK);
  EXPECT_EQ(plugIn->IsSelectiveUpdate(), 1);
  ASSERT_EQ(Initialize(), S_OK);
  EXPECT_EQ(plugIn->IsSelectiveUpdate(), 0);
  IUnknown* names = plugIn->GetSelectivePartName();
  EXPECT_EQ(names, connection.Get());
  if (names) names->Release();
  plugIn->Terminate();
  EXPECT_EQ(plugIn->GetSelectivePartName(), nullptr);
}

TEST_F(SessionFlowTest, EveryTransferCountsItsProgressFromNoPartsDone) {
  ShowPart();
  // The base an earlier assembly transfer leaves behind.
  plugIn->SetBasePercent(100);
  // During part creation a full 100 is reported; with the base reset to 0, it arrives as 90 of
  // 100.
  hostFaults().OnCall("HostModel::CreatePart", 1, [this] { plugIn->ReportProgress(100); });
  ASSERT_EQ(TransferCurrent(), S_OK);
  EXPECT_EQ(plugIn->GetBasePercent(), 0u);
  const std::vector<std::string> expected{"begin ", "progress 90 100", "end", "progress 95 0", "progress 100 100"};
  EXPECT_EQ(Events(), expected) << "a finished part of one is 90 percent, never more";
}

TEST_F(SessionFlowTest, ACancelLastsForItsTransferOnly) {
  ShowPart();
  // A cancel while no transfer runs is forgotten when the next one starts.
  ASSERT_EQ(plugIn->Cancel(), S_OK);
  std::vector<bool> abortedAtPartCreation;
  // Records at part creation whether the collector is already aborted.
  const auto note = [&] { abortedAtPartCreation.push_back(plugIn->GetCollector()->IsAborted()); };
  hostFaults().OnCall("HostModel::CreatePart", 1, note);
  ASSERT_EQ(TransferCurrent(), S_OK);

  // A cancel during a transfer survives the part's set-up.
  hostFaults().OnCall("HostConnection::OnTransferBegin", 2, [this] { plugIn->Cancel(); });
  hostFaults().OnCall("HostModel::CreatePart", 2, note);
  EXPECT_EQ(TransferCurrent(), E_ABORT);
  EXPECT_EQ(abortedAtPartCreation, (std::vector<bool>{false, true}));

  // The next transfer runs whole and is saved.
  const std::size_t saves = host.Data().saves.size();
  hostFaults().OnCall("HostModel::CreatePart", 3, note);
  EXPECT_EQ(TransferCurrent(), S_OK);
  EXPECT_EQ(abortedAtPartCreation, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(host.Data().saves.size(), saves + 1);
}

// Wherever the host cancels a B-rep transfer before its output is saved (in
// the body step, after the last body, at the last event before the save),
// the transfer ends as cancelled: E_ABORT, no error of its own, the host
// model reset and nothing saved.
TEST_F(SessionFlowTest, ACancelEndsTheTransferAsACancel) {
  ShowPart();
  InitializeBrep();
  // Where each host operation's calls stand in an undisturbed transfer.
  const auto callsOf = [this](const char* op) { return hostFaults().Calls(op); };
  struct Point {
    const char* name;
    const char* op;
    int before, during;
  };
  std::vector<Point> points = {{"in the body step", "HostGeometryBuilder::FinishEntity", 0, 0},
                               {"after the last body", "HostConnection::OnTransferEnd", 0, 0},
                               {"at the last event before the save", "HostConnection::OnProgress", 0, 0}};
  for (Point& p : points) p.before = callsOf(p.op);
  ASSERT_EQ(TransferCurrent(), S_OK);
  // Each point's during value is how many calls a single undisturbed transfer makes to that
  // operation.
  for (Point& p : points) p.during = callsOf(p.op) - p.before;
  // The middle link of the faces; the end of the transfer; the (95, 0) event.
  points[0].during /= 2;
  // If a transfer makes 2 progress calls, the offset becomes 1, which is the first of them, the
  // (95, 0) event.
  points[2].during -= 1;

  for (const Point& p : points) {
    SCOPED_TRACE(p.name);
    ClearEvents();
    const int resets = host.Data().resets;
    const std::size_t saves = host.Data().saves.size();
    // The cancel is set for an absolute call number: calls so far plus the chosen offset within
    // the next transfer.
    hostFaults().OnCall(p.op, callsOf(p.op) + p.during, [this] { plugIn->Cancel(); });
    EXPECT_EQ(TransferCurrent(), E_ABORT);
    EXPECT_TRUE(Events(EventRecord::Type::Error).empty());
    EXPECT_GT(host.Data().resets, resets);
    EXPECT_TRUE(host.TopParts().empty());
    EXPECT_EQ(host.Data().saves.size(), saves);
    // The transfer never reaches its 100-of-100 completion event.
    EXPECT_NE(Events().back(), "progress 100 100");
  }
  // The next transfer is not cancelled.
  ClearEvents();
  EXPECT_EQ(TransferCurrent(), S_OK);
}

}  // namespace
