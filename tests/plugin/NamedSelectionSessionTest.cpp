// The named-selection manager in a whole session, as its user drives it:
// the CAD program starts the module, the user opens the manager from the
// menu and creates, renames, replaces and deletes a selection through the
// manager's events; after each step the host's transfer of the same model
// reads back exactly the selections stored, and a step the CAD program
// refuses leaves the earlier selection as it was. The end of the
// application leaves nothing subscribed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ShellFixture.h"
#include "host/INSManagerEvents.h"
#include "model/CPENSHelper2.h"
#include "platform/Module.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/CreoApplication.h"
#include "plugin/CreoShellState.h"
#include "PlugInFixture.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/SampleBracket.h"
#include "sim/creo/Session.h"
#include "sim/host/RecordingSelectionManager.h"

namespace {

using Named = std::set<std::pair<std::string, std::u16string>>;

// A fixture that runs the whole application. It starts the module against a made install,
// initializes the plug-in with layer settings, and shows a sample bracket. TearDown ends the
// application only if End has not already done so.
class NamedSelectionSessionTest : public ShellTest {
 public:
  void SetUp() override {
    ShellTest::SetUp();
    // The install and the module's file name are overridden, so the start finds its files in the
    // made install.
    MakeInstall(kInstallRoot);
    platform::OverrideModuleFileName(kModuleFile);
    std::string program = "creo";
    char* argv[] = {program.data()};
    // A one-entry argv naming the program. The start must return 0 for the session to be usable.
    ASSERT_EQ(CreoApplicationStart(1, argv, "18.2", "2017"), 0);
    plugIn = host->PlugIn();
    ASSERT_TRUE(plugIn);
    simhost::SettingsValues settings;
    settings.layerSelections = 1;  // stored selections reach the host with the layer setting
    // Only the stored ones: the bracket's named bores would pass an empty list too.
    settings.layerKeys = u"NS_";
    // The settings reach the plug-in through the storage built here, together with the output
    // path.
    ASSERT_EQ(plugIn->Initialize(nullptr, InitStorage(settings, u"C:\\out.json").Get()), S_OK);
    bracket = &sim::BuildBracket(u"bracket");
    sim::Session::Get().Show(*bracket);
  }
  // An assembly of the bracket twice, once inside a sub-assembly, shown
  // instead of the bracket.
  sim::Model& ShowAssembly() {
    // The sub-assembly is built first, so top's component "sub" can refer to it. The bracket then
    // appears twice: once inside sub, and once directly as SECOND, shifted 200 along x.
    sim::ModelBuilder::Assembly(u"sub").Component(u"bracket", PRO_MDL_PART).Build();
    sim::Model& top = sim::ModelBuilder::Assembly(u"top")
                          .Component(u"sub", PRO_MDL_ASSEMBLY)
                          .Component(u"bracket", PRO_MDL_PART, sim::Placement::Translation(200, 0, 0), u"SECOND")
                          .Build();
    sim::Session::Get().Show(top);
    return top;
  }
  void TearDown() override {
    plugIn = nullptr;
    // The ended flag keeps a test that already called End from ending the application a second
    // time.
    if (!ended) CreoApplicationEnd();
    ShellTest::TearDown();
  }
  void End() {
    // The test's reference to the plug-in is dropped before the application ends. Setting ended
    // tells TearDown to skip its own end.
    plugIn = nullptr;
    CreoApplicationEnd();
    ended = true;
  }

  HRESULT Fire(DISPID id, std::vector<VariantHolder> args = {}) { return host->FireManagerEvent(id, args); }
  // Builds one selection per (type, id) on the bracket, with no component path, and puts them in
  // the session's buffer. The host's check must count all of them.
  void Select(std::vector<std::pair<int, int>> items) {
    std::vector<ProSelection> selections;
    for (auto [type, id] : items) {
      const ProModelitem item{type, id, bracket->Handle()};
      selections.push_back(sim::Session::Get().NewSelection(nullptr, &item, nullptr));
    }
    sim::Session::Get().SelectionBuffer() = selections;
    LONG count = 0;
    ASSERT_EQ(host->CheckSelection(count), S_OK);
    ASSERT_EQ(count, static_cast<LONG>(items.size()));
  }
  // Returns the k-th surface id of the named feature. The at call throws if the feature has fewer
  // surfaces.
  int Surface(std::u16string_view feature, int k) {
    return bracket->Geometry().ItemsOfFeature(bracket->FindFeature(feature)->id, PRO_ITEM_SURFACE).at(k);
  }

  // The host's transfer of the document: the item (by its reference key) and
  // name of every named selection it received, on every part.
  Named Transfer(std::u16string document = u"bracket.prt") {
    // Asking for the assembly runs a full transfer of the document. The named selections are read
    // back from what that transfer saved.
    EXPECT_EQ(plugIn->GetAssembly(BstrHolder(document), nullptr), S_OK);
    Named named;
    // A transfer that saved nothing gives an empty set.
    if (host->Data().saves.empty()) return named;
    // The parts of the host model this transfer saved.
    for (const simhost::PartRecord& part : host->Data().parts) {
      // Only parts of the last save's model count, so records from earlier transfers in the same
      // test are ignored.
      if (part.model != host->Data().saves.back().model) continue;
      for (const simhost::ItemRecord* item : host->NamedSelections(part))
        if (item->kind == 0) named.emplace(host->Key(item->entityId.value_or(0)), item->name);
    }
    return named;
  }
  // The key the host gives a bracket surface. For example, id 42 gives "bracket42".
  static std::string KeyOf(int id) { return "bracket" + std::to_string(id); }

  ComPtr<IPmPlugIn> plugIn;
  sim::Model* bracket = nullptr;
  bool ended = false;
};

TEST_F(NamedSelectionSessionTest, EachEditOfTheManagerIsWhatTheNextTransferReads) {
  // Starting the command opens the manager. One sink means one event subscription.
  ASSERT_EQ(sim::Session::Get().InvokeCommand("Start NamedSelection_version182"), 0);
  ASSERT_NE(host->Manager(), nullptr);
  EXPECT_EQ(host->Manager()->SinkCount(), 1u);
  EXPECT_TRUE(Transfer().empty());

  const int top = Surface(u"BOSS", 0);
  const int side = Surface(u"BOSS", 1);
  const int base = Surface(u"BASE", 0);
  // The second item refused: none of the selection is stored.
  Select({{PRO_ITEM_SURFACE, top}, {PRO_ITEM_SURFACE, side}});
  // The last argument picks which call fails. Here the second parameter creation is refused, so
  // the second of the two items fails.
  sim::Session::Get().Failures().FailOnce("ProParameterCreate", PRO_TK_GENERAL_ERROR, 2);
  // The event still returns S_OK. The refusal shows only in what is stored, checked by the empty
  // transfer.
  ASSERT_EQ(Fire(_INSManagerEvents::DispidOnCreate, {VariantHolder(u"ns_flange"), VariantHolder(LONG{0})}), S_OK);
  EXPECT_TRUE(Transfer().empty());
  Select({{PRO_ITEM_SURFACE, top}, {PRO_ITEM_SURFACE, side}});
  ASSERT_EQ(Fire(_INSManagerEvents::DispidOnCreate, {VariantHolder(u"ns_flange"), VariantHolder(LONG{0})}), S_OK);
  // The stored name is upper-cased and prefixed. For example, "ns_flange" becomes
  // "NamedSelection:NS_FLANGE".
  const Named flange{{KeyOf(top), u"NamedSelection:NS_FLANGE"}, {KeyOf(side), u"NamedSelection:NS_FLANGE"}};
  EXPECT_EQ(Transfer(), flange);

  // Refused by the CAD program: the selection stays as it was.
  sim::Session::Get().Failures().FailOnce("ProParameterCreate", PRO_TK_GENERAL_ERROR, 2);
  // The second parameter creation of the rename is refused, so both items keep the old name.
  ASSERT_EQ(Fire(_INSManagerEvents::DispidOnRename, {VariantHolder(u"NS_FLANGE"), VariantHolder(u"ns_rib")}), S_OK);
  EXPECT_EQ(Transfer(), flange);
  ASSERT_EQ(Fire(_INSManagerEvents::DispidOnRename, {VariantHolder(u"NS_FLANGE"), VariantHolder(u"ns_rib")}), S_OK);
  const Named rib{{KeyOf(top), u"NamedSelection:NS_RIB"}, {KeyOf(side), u"NamedSelection:NS_RIB"}};
  EXPECT_EQ(Transfer(), rib);

  Select({{PRO_ITEM_SURFACE, base}});
  // Replacing with the single base surface fails at its first creation, so the two-item rib
  // selection survives.
  sim::Session::Get().Failures().FailOnce("ProParameterCreate", PRO_TK_GENERAL_ERROR, 1);
  ASSERT_EQ(Fire(_INSManagerEvents::DispidOnReplace, {VariantHolder(u"NS_RIB")}), S_OK);
  EXPECT_EQ(Transfer(), rib);
  Select({{PRO_ITEM_SURFACE, base}});
  ASSERT_EQ(Fire(_INSManagerEvents::DispidOnReplace, {VariantHolder(u"NS_RIB")}), S_OK);
  const Named replaced{{KeyOf(base), u"NamedSelection:NS_RIB"}};
  EXPECT_EQ(Transfer(), replaced);

  // The first parameter deletion is refused, so the replaced selection is still read.
  sim::Session::Get().Failures().FailOnce("ProParameterDelete", PRO_TK_GENERAL_ERROR, 1);
  ASSERT_EQ(Fire(_INSManagerEvents::DispidOnDelete, {VariantHolder(u"NS_RIB")}), S_OK);
  EXPECT_EQ(Transfer(), replaced);
  ASSERT_EQ(Fire(_INSManagerEvents::DispidOnDelete, {VariantHolder(u"NS_RIB")}), S_OK);
  EXPECT_TRUE(Transfer().empty());

  // The end of the application: nothing subscribed, registered or alive.
  End();
  EXPECT_EQ(NamedSelectionLink(), nullptr);
  EXPECT_EQ(host->Manager(), nullptr);
  // Each of these notification types must have no subscription left after the end.
  for (int type : {53, 70, 11, 19, 41, 24, 26}) EXPECT_FALSE(sim::Session::Get().Notifications().count(type)) << type;
}

TEST_F(NamedSelectionSessionTest, SelectionsStoredInAnAssemblyNameTheirComponentsItems) {
  sim::Model& top = ShowAssembly();
  ASSERT_EQ(sim::Session::Get().InvokeCommand("Start NamedSelection_version182"), 0);
  // Feature ids of the components serve as the ids of the component paths.
  const int sub = top.FindFeature(u"sub")->id;
  const int inSub = sim::Session::Get().FindModel(u"sub", PRO_MDL_ASSEMBLY)->FindFeature(u"bracket")->id;
  const int second = top.FindFeature(u"SECOND")->id;
  const int boss = Surface(u"BOSS", 0);
  // Builds a selection of the bracket's boss surface, reached from top through the given component
  // ids.
  const auto through = [&](std::vector<int> ids) {
    ProAsmcomppath path;
    EXPECT_EQ(ProAsmcomppathInit(top.Handle(), ids.data(), static_cast<int>(ids.size()), &path), PRO_TK_NO_ERROR);
    const ProModelitem item{PRO_ITEM_SURFACE, boss, bracket->Handle()};
    return sim::Session::Get().NewSelection(&path, &item, nullptr);
  };
  // The boss of the nested bracket only, then of both.
  sim::Session::Get().SelectionBuffer() = {through({sub, inSub})};
  LONG count = 0;
  ASSERT_EQ(host->CheckSelection(count), S_OK);
  ASSERT_EQ(Fire(_INSManagerEvents::DispidOnCreate, {VariantHolder(u"ns_boss"), VariantHolder(LONG{0})}), S_OK);
  // A key has the form "[path]surface". For example, path ids 5 and 8 with boss 12 give "[5,8]12".
  const auto key = [&](std::string path) { return std::string("[").append(path).append("]").append(std::to_string(boss)); };
  const std::string nested = key(std::to_string(sub).append(",").append(std::to_string(inSub)));
  const std::string own = key(std::to_string(second));
  // Only the nested bracket was selected, so only its path appears.
  EXPECT_EQ(Transfer(u"top.asm"), (Named{{nested, u"NamedSelection:NS_BOSS"}}));

  sim::Session::Get().SelectionBuffer() = {through({sub, inSub}), through({second})};
  // The replacement holds both paths: the two-level path through sub and the one-level path to
  // SECOND.
  ASSERT_EQ(Fire(_INSManagerEvents::DispidOnReplace, {VariantHolder(u"NS_BOSS")}), S_OK);
  EXPECT_EQ(Transfer(u"top.asm"), (Named{{nested, u"NamedSelection:NS_BOSS"}, {own, u"NamedSelection:NS_BOSS"}}));

  // The third parameter creation of the rename is refused. Both brackets keep NS_BOSS.
  sim::Session::Get().Failures().FailOnce("ProParameterCreate", PRO_TK_GENERAL_ERROR, 3);
  ASSERT_EQ(Fire(_INSManagerEvents::DispidOnRename, {VariantHolder(u"NS_BOSS"), VariantHolder(u"ns_top")}), S_OK);
  EXPECT_EQ(Transfer(u"top.asm"), (Named{{nested, u"NamedSelection:NS_BOSS"}, {own, u"NamedSelection:NS_BOSS"}}));
  ASSERT_EQ(Fire(_INSManagerEvents::DispidOnRename, {VariantHolder(u"NS_BOSS"), VariantHolder(u"ns_top")}), S_OK);
  EXPECT_EQ(Transfer(u"top.asm"), (Named{{nested, u"NamedSelection:NS_TOP"}, {own, u"NamedSelection:NS_TOP"}}));

  ASSERT_EQ(Fire(_INSManagerEvents::DispidOnDelete, {VariantHolder(u"NS_TOP")}), S_OK);
  EXPECT_TRUE(Transfer(u"top.asm").empty());
}

// The named-selection parameters of a model, name and value, in order.
std::vector<std::pair<std::u16string, std::u16string>> StoredParameters(sim::Model& model) {
  std::vector<std::pair<std::u16string, std::u16string>> stored;
  for (const sim::Parameter& p : model.Parameters().Items()) {
    if (p.name.rfind(u"KV", 0) != 0) continue;
    // Integer values become decimal text. Each ASCII digit is widened to one char16_t.
    const std::string number = std::to_string(p.value.intValue);
    stored.emplace_back(p.name, p.value.type == PRO_PARAM_STRING ? std::u16string(p.value.stringValue)
                                                                 : std::u16string(number.begin(), number.end()));
  }
  // Sorting makes the comparison independent of the order in which the model lists its parameters.
  std::sort(stored.begin(), stored.end());
  return stored;
}

TEST_F(NamedSelectionSessionTest, AStepTheCadProgramRefusesInAnAssemblyLeavesTheEarlierSelection) {
  // Each edit of the selection stored on both brackets of the assembly, with
  // the k-th parameter creation or deletion of the edit refused.
  struct Case {
    const char* edit;
    const char* function;
    int k;
  };
  std::vector<Case> cases;
  // Six edit and function pairs for each k from 1 to 5 give 30 cases.
  for (int k = 1; k <= 5; ++k) {
    cases.push_back({"create", "ProParameterCreate", k});
    cases.push_back({"replace", "ProParameterCreate", k});
    cases.push_back({"rename", "ProParameterCreate", k});
    cases.push_back({"replace", "ProParameterDelete", k});
    cases.push_back({"rename", "ProParameterDelete", k});
    cases.push_back({"delete", "ProParameterDelete", k});
  }

  Named earlier;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + ": " + c.function + " #" + std::to_string(c.k));
    // Each case restarts the application through TearDown and SetUp, so no parameters or
    // subscriptions carry over. Resetting ended lets the next TearDown end this run.
    TearDown();
    ended = false;
    SetUp();
    sim::Model& top = ShowAssembly();
    ASSERT_EQ(sim::Session::Get().InvokeCommand("Start NamedSelection_version182"), 0);
    const int sub = top.FindFeature(u"sub")->id;
    const int inSub = sim::Session::Get().FindModel(u"sub", PRO_MDL_ASSEMBLY)->FindFeature(u"bracket")->id;
    const int second = top.FindFeature(u"SECOND")->id;
    const auto through = [&](std::vector<int> ids, int surface) {
      ProAsmcomppath path;
      EXPECT_EQ(ProAsmcomppathInit(top.Handle(), ids.data(), static_cast<int>(ids.size()), &path), PRO_TK_NO_ERROR);
      const ProModelitem item{PRO_ITEM_SURFACE, surface, bracket->Handle()};
      return sim::Session::Get().NewSelection(&path, &item, nullptr);
    };
    const auto select = [&](std::vector<ProSelection> selections) {
      sim::Session::Get().SelectionBuffer() = std::move(selections);
      LONG count = 0;
      ASSERT_EQ(host->CheckSelection(count), S_OK);
    };
    select({through({sub, inSub}, Surface(u"BOSS", 0)), through({second}, Surface(u"BOSS", 0))});
    ASSERT_EQ(Fire(_INSManagerEvents::DispidOnCreate, {VariantHolder(u"ns_boss"), VariantHolder(LONG{0})}), S_OK);
    // Every case creates the same two-item selection, so the transfer of the first case is the
    // reference for all of them.
    if (earlier.empty()) {
      earlier = Transfer(u"top.asm");
      ASSERT_EQ(earlier.size(), 2u);
    }
    const auto parameters = StoredParameters(top);
    ASSERT_EQ(parameters.size(), 5u) << "two items, of paths of two levels and one";
    CPENSHelper2* link = NamedSelectionLink();
    ASSERT_NE(link, nullptr);
    // Snapshot of the selections the link lists, compared after the refused edit.
    const CPENSHelper2::SelectionMap listed = link->StoredSelections();

    const std::string edit = c.edit;
    // Create and replace need a new selection, the base surfaces. Rename and delete act on the
    // stored boss selection.
    if (edit == "create" || edit == "replace")
      select({through({sub, inSub}, Surface(u"BASE", 0)), through({second}, Surface(u"BASE", 0))});
    // Counts the manager's ShowMessage calls. These are how a refusal reaches the user.
    const auto reports = [&] {
      const auto& calls = host->Data().managerCalls;
      return std::count_if(calls.begin(), calls.end(), [](const auto& call) { return call.operation == "ShowMessage"; });
    };
    const auto reportsBefore = reports();
    // The k-th call of the chosen function during this edit is refused.
    sim::Session::Get().Failures().FailOnce(c.function, PRO_TK_GENERAL_ERROR, c.k);
    HRESULT fired = E_FAIL;
    if (edit == "create") {
      fired = Fire(_INSManagerEvents::DispidOnCreate, {VariantHolder(u"ns_web"), VariantHolder(LONG{0})});
    } else if (edit == "replace") {
      fired = Fire(_INSManagerEvents::DispidOnReplace, {VariantHolder(u"NS_BOSS")});
    } else if (edit == "rename") {
      fired = Fire(_INSManagerEvents::DispidOnRename, {VariantHolder(u"NS_BOSS"), VariantHolder(u"ns_top")});
    } else {
      fired = Fire(_INSManagerEvents::DispidOnDelete, {VariantHolder(u"NS_BOSS")});
    }
    ASSERT_EQ(fired, S_OK);
    EXPECT_EQ(reports(), reportsBefore + 1) << "the refusal is reported once";

    // After the refusal, the parameters, the link's list and the host's transfer must all equal
    // their state before the edit.
    EXPECT_EQ(StoredParameters(top), parameters) << "no item, level or leftover changed";
    EXPECT_EQ(link->StoredSelections(), listed);
    EXPECT_EQ(Transfer(u"top.asm"), earlier);
  }
}

}  // namespace
