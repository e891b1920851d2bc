// The manager's editing events on a part: the check of the CAD program's
// selection, create (edges, surfaces, quilts with their surfaces and edges,
// surface collections), highlight, rename, replace and delete, what each
// leaves in the model's parameters and the manager's list, what each
// reports, and that a refusal of the CAD program at any step leaves the
// selections as they were.
#include <algorithm>
#include <set>

#include "NamedSelectionFixture.h"
#include "host/INSManagerEvents.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/SampleBracket.h"
#include "sim/creo/SampleParts.h"
#include "sim/host/RecordingSelectionManager.h"

namespace {

using Lines = std::vector<std::u16string>;
using Stores = std::map<std::u16string, std::u16string>;

// Shorthand for Decimal, used to spell the ids inside expected parameter names and values.
std::u16string N(int number) { return Decimal(number); }

// "KVNS" + id + "_" + name = letter + id.
std::pair<const std::u16string, std::u16string> PartItem(char16_t letter, int id, std::u16string_view name) {
  // Gives the pair as a Stores map holds it, so expected maps can be written as literals; for
  // example, PartItem(u'e', 12, u"F1") gives {"KVNS12_F1", "e12"}.
  return {Join({u"KVNS", N(id), u"_", name}), Join({std::u16string(1, letter), N(id)})};
}

// Each test starts with the bracket shown and the manager opened by the command, and with the CAD
// program's messages up to that point already drained.
class NamedSelectionEditingTest : public NamedSelectionLinkTest {
 public:
  void SetUp() override {
    NamedSelectionLinkTest::SetUp();
    bracket = &Show(sim::BuildBracket(u"bracket"));
    // Opens the manager while the bracket is the shown model, so the link works on the bracket.
    Command();
    // Drains what the show and the command reported, so a test's first CreoMessages() holds only
    // its own messages.
    CreoMessages();
  }
  // The bracket's surfaces and a few of their edges.
  int Surface(std::u16string_view feature, int k = 0) { return Surfaces(*bracket, feature).at(k); }
  // The k-th edge found by walking the contours of the first BASE surface; Edge(0) and Edge(1) are
  // the two edges most tests use.
  int Edge(int k) { return EdgesOf(*bracket, Surface(u"BASE")).at(k); }
  // FLANGE: the first three surfaces of the base.
  void StoreFlange() {
    Buffer({Item(*bracket, PRO_ITEM_SURFACE, Surface(u"BASE", 0)), Item(*bracket, PRO_ITEM_SURFACE, Surface(u"BASE", 1)),
            Item(*bracket, PRO_ITEM_SURFACE, Surface(u"BASE", 2))});
    // StoreFlange asserts its own steps, so a test built on it stops at once if storing fails.
    ASSERT_EQ(CreateFromBuffer(u"flange"), S_OK);
    // Three surfaces give three parameters under the one name FLANGE.
    ASSERT_EQ(Stored(*bracket).size(), 3u);
    // Drains the reports of the create, so the caller's first ManagerMessages() and CreoMessages()
    // hold only what came after it.
    ManagerMessages();
    CreoMessages();
  }

  // Set again by each SetUp; the refusal test runs TearDown and SetUp per case, which gives it a
  // new bracket every time.
  sim::Model* bracket = nullptr;
};

TEST_F(NamedSelectionEditingTest, TheCheckCountsWhatCanBeStoredAndSaysWhyNot) {
  // The quilt part is built but not shown; only its quilt goes into one case's buffer.
  sim::Model& quilts = sim::BuildQuiltPart(u"Q");
  const int point = bracket->Geometry().ItemsOfFeature(bracket->FindFeature(u"PNT")->id, PRO_ITEM_POINT).at(0);
  // in is the value count holds when the check starts, because the check reads it (kQuietCheck
  // drops the NS_NO_ENT_SEL report); out is the count the check is expected to leave.
  struct Case {
    const char* name;
    std::function<std::vector<ProSelection>()> buffer;
    LONG in;
    HRESULT result;
    LONG out;
    Lines reports;
  };
  const Case cases[] = {
      {"an empty buffer", [] { return std::vector<ProSelection>{}; }, 0, S_FALSE, 0,
       {u"NS_NO_ENT_SEL", u"NS_PE_INVALID_SEL_SET"}},
      {"an empty buffer, quietly", [] { return std::vector<ProSelection>{}; }, CPENSHelper2::kQuietCheck, S_FALSE, 0,
       {u"NS_PE_INVALID_SEL_SET"}},
      {"a datum point alone", [&] { return std::vector<ProSelection>{Item(*bracket, PRO_ITEM_POINT, point)}; }, 0,
       S_FALSE, 0, {u"NS_PE_INVALID_SEL_SET"}},
      {"a point and an edge", [&] {
         return std::vector<ProSelection>{Item(*bracket, PRO_ITEM_POINT, point), Item(*bracket, PRO_ITEM_EDGE, Edge(0))};
       }, 0, S_OK, 2, {}},
      {"a quilt", [&] {
         // A quilt is counted as one storable item, although a create stores its surfaces and
         // edges as well.
         const int quilt = quilts.Geometry().ItemsOfFeature(quilts.FindFeature(u"SHEET")->id, PRO_ITEM_QUILT).at(0);
         return std::vector<ProSelection>{Item(quilts, PRO_ITEM_QUILT, quilt)};
       }, 0, S_OK, 1, {}},
      {"a surface collection", [&] {
         // The same BOSS collection appears again below with 0 as its last argument, and there it
         // is refused.
         return std::vector<ProSelection>{session().NewSelection(
             nullptr, nullptr, session().NewCollection(PRO_COLLECTION_SURFACES, *bracket, {Surface(u"BOSS")}, 1))};
       }, 0, S_OK, 1, {}},
      {"a collection without instructions", [&] {
         return std::vector<ProSelection>{session().NewSelection(
             nullptr, nullptr, session().NewCollection(PRO_COLLECTION_SURFACES, *bracket, {Surface(u"BOSS")}, 0))};
       }, 0, S_FALSE, 0, {u"NS_PE_INVALID_SEL_SET"}},
      {"an advanced collection alone", [&] {
         // A collection of this kind is refused even though it holds the same surface.
         return std::vector<ProSelection>{session().NewSelection(
             nullptr, nullptr,
             session().NewCollection(PRO_COLLECTION_SURFACES_ADVANCED, *bracket, {Surface(u"BOSS")}, 1))};
       }, 0, S_FALSE, 0, {u"NS_PE_INVALID_SEL_SET"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drains what the earlier case left, so the reports compared below belong to this case alone.
    Buffer(c.buffer());
    ManagerMessages();
    CreoMessages();
    // The number of SetBusy calls before this check, so the loop below can find the two the check
    // adds.
    const int busy = ManagerCalls("SetBusy");
    LONG count = c.in;
    EXPECT_EQ(Link().OnCheckSelection(&count), c.result);
    EXPECT_EQ(count, c.out);
    EXPECT_EQ(ManagerMessages(), c.reports);
    // Every manager report is paired with one CAD message, and all of them carry the same key; an
    // accepted buffer gives neither.
    EXPECT_EQ(CreoMessages(), std::vector<std::string>(c.reports.size(),
                                                       "KVVER18_2 NamedSelection_Mgr_InvalidSelection_version182"));
    // Busy while it checks.
    std::vector<int> busyValues;
    for (const auto& call : host->Data().managerCalls)
      if (call.operation == "SetBusy") busyValues.push_back(call.value.value_or(-1));
    ASSERT_EQ(static_cast<int>(busyValues.size()), busy + 2);
    // Each check makes exactly two SetBusy calls, with 0 first and 1 last.
    EXPECT_EQ(std::vector<int>(busyValues.end() - 2, busyValues.end()), (std::vector<int>{0, 1}));
  }
}

TEST_F(NamedSelectionEditingTest, ACreateStoresEachSelectedItemUnderItsUpperCaseName) {
  const int point = bracket->Geometry().ItemsOfFeature(bracket->FindFeature(u"PNT")->id, PRO_ITEM_POINT).at(0);
  Buffer({Item(*bracket, PRO_ITEM_EDGE, Edge(0)), Item(*bracket, PRO_ITEM_SURFACE, Surface(u"BOSS")),
          Item(*bracket, PRO_ITEM_POINT, point),
          Item(*bracket, PRO_ITEM_CURVE, bracket->Geometry().ItemsOfFeature(bracket->FindFeature(u"BOLT_CIRCLE")->id,
                                                                              PRO_ITEM_CURVE)
                                             .at(0))});
  // CreateFromBuffer runs a check first, then the create, which uses the items the check kept.
  ASSERT_EQ(CreateFromBuffer(u"f1"), S_OK);
  // Of the four items the create stores three, each under "F1", the name given in upper case, and
  // each value is the item's letter followed by its id.
  EXPECT_EQ(Stored(*bracket), (Stores{PartItem(u'e', Edge(0), u"F1"), PartItem(u's', Surface(u"BOSS"), u"F1"),
                                      PartItem(u'p', point, u"F1")}))
      << "a datum curve is not stored";
  EXPECT_EQ(Listed().size(), 3u);
  // Filling the list shows one name for three items, because the manager lists names and not
  // items.
  ASSERT_EQ(Fire(_INSManagerEvents::DispidOnFillList), S_OK);
  EXPECT_EQ(host->Manager()->Names(), Lines{u"F1"});
  EXPECT_TRUE(ManagerMessages().empty());

  // Upper-cased by characters, the name keeps what is not ASCII.
  Buffer({Item(*bracket, PRO_ITEM_EDGE, Edge(1))});
  ASSERT_EQ(CreateFromBuffer(u"flänsch"), S_OK);
  // Upper-casing works per character, so "ä" becomes "Ä"; a parameter name that kept "ä" or
  // dropped it would give a count of 0.
  EXPECT_EQ(Stored(*bracket).count(Join({u"KVNS", N(Edge(1)), u"_FLÄNSCH"})), 1u);
}

TEST_F(NamedSelectionEditingTest, ACreateRefusesATakenOrEmptyNameAndNeedsACheck) {
  StoreFlange();
  Buffer({Item(*bracket, PRO_ITEM_EDGE, Edge(0))});
  LONG count = 0;
  ASSERT_EQ(Check(count), S_OK);
  // "Flange" is taken because it equals the stored FLANGE once it is upper-cased.
  EXPECT_EQ(Link().OnCreate(BstrHolder(u"Flange"), 0), E_INVALIDARG);
  EXPECT_EQ(ManagerMessages(), Lines{u"NS_NO_NEW_NAME"});
  EXPECT_EQ(Link().OnCreate(BstrHolder(u""), 0), E_INVALIDARG);
  EXPECT_EQ(ManagerMessages(), Lines{u"NS_NO_NAME_CREATE"});
  // Both refusals send the same CAD message, although the manager shows two different texts.
  EXPECT_EQ(CreoMessages(), (std::vector<std::string>{"KVVER18_2 NamedSelection_Mgr_NoCreateName_version182",
                                                      "KVVER18_2 NamedSelection_Mgr_NoCreateName_version182"}));
  EXPECT_EQ(Stored(*bracket).size(), 3u);

  // The check's selection serves one create; without a check there is none.
  ASSERT_EQ(Create(u"WEB"), S_OK);
  EXPECT_EQ(Stored(*bracket).size(), 4u);
  // A second create with no check in between returns S_OK but stores nothing, because the first
  // create used up the kept selection.
  EXPECT_EQ(Link().OnCreate(BstrHolder(u"AGAIN"), 0), S_OK);
  EXPECT_EQ(Stored(*bracket).size(), 4u);
}

TEST_F(NamedSelectionEditingTest, AQuiltIsStoredWithItsSurfacesAndEachOfTheirEdgesOnce) {
  // Showing the quilt part and running the command again points the link at it, so the create
  // stores into this part.
  sim::Model& part = Show(sim::BuildQuiltPart(u"Q"));
  Command();
  const int quilt = part.Geometry().ItemsOfFeature(part.FindFeature(u"SHEET")->id, PRO_ITEM_QUILT).at(0);
  const std::vector<int> sheets = Surfaces(part, u"SHEET");
  ASSERT_EQ(sheets.size(), 2u);
  Buffer({Item(part, PRO_ITEM_QUILT, quilt)});
  ASSERT_EQ(CreateFromBuffer(u"sheet"), S_OK);

  // The expected map holds the quilt as 'q', each of its surfaces as 's', and each distinct edge
  // of those surfaces as 'e'; the set removes the duplicates.
  Stores expected{PartItem(u'q', quilt, u"SHEET")};
  std::set<int> edges;
  for (int surface : sheets) {
    expected.insert(PartItem(u's', surface, u"SHEET"));
    for (int edge : EdgesOf(part, surface)) edges.insert(edge);
  }
  for (int edge : edges) expected.insert(PartItem(u'e', edge, u"SHEET"));
  EXPECT_EQ(Stored(part), expected);
  // The edge the two surfaces share is listed once, as it is stored once.
  EXPECT_EQ(Listed().size(), expected.size());
  // Holds only if the two surfaces share at least one edge, so the test really shows the
  // deduplication.
  EXPECT_LT(edges.size(), EdgesOf(part, sheets[0]).size() + EdgesOf(part, sheets[1]).size());
}

TEST_F(NamedSelectionEditingTest, ASurfaceCollectionIsStoredAsTheSurfacesItMakes) {
  const std::vector<int> boss = Surfaces(*bracket, u"BOSS");
  ProCollection collection = session().NewCollection(PRO_COLLECTION_SURFACES, *bracket, boss, 1);
  Buffer({session().NewSelection(nullptr, nullptr, collection)});
  ASSERT_EQ(CreateFromBuffer(u"boss"), S_OK);
  Stores expected;
  for (int surface : boss) expected.insert(PartItem(u's', surface, u"BOSS"));
  // Only 's' entries are expected: the collection itself has no parameter of its own.
  EXPECT_EQ(Stored(*bracket), expected);
  EXPECT_TRUE(session().SelectionBuffer().empty()) << "the create clears the CAD program's selection";
}

TEST_F(NamedSelectionEditingTest, ASelectionOfAnotherModelOrOfAClosedManagerIsNeverStored) {
  // Made in a model the link does not work on.
  sim::Model& other = sim::BuildBlockPart(u"OTHER");
  Buffer({Item(other, PRO_ITEM_SURFACE, Surfaces(other, u"BLOCK").at(0))});
  // The create still returns S_OK, because a refused check returns S_FALSE, which CreateFromBuffer
  // does not treat as a failure.
  ASSERT_EQ(CreateFromBuffer(u"foreign"), S_OK);
  EXPECT_TRUE(Stored(*bracket).empty());
  EXPECT_TRUE(Stored(other).empty());
  EXPECT_EQ(ManagerMessages(), Lines{u"NS_PE_INVALID_SEL_SET"});

  // Kept by a check, then the manager closed.
  Buffer({Item(*bracket, PRO_ITEM_EDGE, Edge(0))});
  LONG count = 0;
  ASSERT_EQ(Check(count), S_OK);
  // Closing and then reopening the manager must drop the selection the check kept.
  ASSERT_EQ(Fire(_INSManagerEvents::DispidOnClose), S_OK);
  Command();
  ASSERT_EQ(Create(u"stale"), S_OK);
  EXPECT_TRUE(Stored(*bracket).empty());

  // Kept by a check, then the link turned to another model.
  ASSERT_EQ(Check(count), S_OK);
  // After this session notification with the other model, the link works on other, so the edge of
  // the bracket kept by the check belongs to neither target.
  ASSERT_EQ(session().Notify(53, &other), PRO_TK_NO_ERROR);
  Command();
  ASSERT_EQ(Create(u"stale"), S_OK);
  EXPECT_TRUE(Stored(*bracket).empty());
  EXPECT_TRUE(Stored(other).empty());
}

TEST_F(NamedSelectionEditingTest, AHighlightShowsTheItemsThatStillExist) {
  StoreFlange();
  Buffer({Item(*bracket, PRO_ITEM_EDGE, Edge(0))});
  ASSERT_EQ(CreateFromBuffer(u"web"), S_OK);
  ManagerMessages();

  ASSERT_EQ(Highlight(u"FLANGE"), S_OK);
  std::vector<int> shown;
  for (const ProModelitem& item : Highlighted()) shown.push_back(item.id);
  // Surfaces come back in the order they were stored, and the WEB edge is not among them.
  EXPECT_EQ(shown, (std::vector<int>{Surface(u"BASE", 0), Surface(u"BASE", 1), Surface(u"BASE", 2)}));
  EXPECT_TRUE(ManagerMessages().empty());
  // A second highlight first takes the earlier one away.
  ASSERT_EQ(Highlight(u"WEB"), S_OK);
  ASSERT_EQ(Highlighted().size(), 1u);
  EXPECT_EQ(Highlighted()[0].id, Edge(0));
  ASSERT_EQ(Fire(_INSManagerEvents::DispidOnClearHighlight), S_OK);
  EXPECT_TRUE(Highlighted().empty());

  // An item the model no longer has, and values edited by hand.
  StoreText(*bracket, u"KVNS999_FLANGE", u"s999");
  StoreText(*bracket, u"KVNS5_FLANGE", u"x5");
  Command();
  ASSERT_EQ(Highlight(u"FLANGE"), S_OK);
  // The three real surfaces are still shown; both hand-written entries are skipped, and a single
  // report covers them.
  EXPECT_EQ(Highlighted().size(), 3u);
  EXPECT_EQ(ManagerMessages(), Lines{u"NS_PE_SELECT_FAIL"});
  EXPECT_EQ(CreoMessages(), std::vector<std::string>{"KVVER18_2 NamedSelection_Mgr_InvalidSelectionItem_version182"});
}

TEST_F(NamedSelectionEditingTest, ARenameMovesEveryItemToTheNewName) {
  StoreFlange();
  Buffer({Item(*bracket, PRO_ITEM_EDGE, Edge(0))});
  ASSERT_EQ(CreateFromBuffer(u"web"), S_OK);
  ManagerMessages();
  const Stores before = Stored(*bracket);
  struct Refusal {
    std::u16string from;
    std::u16string to;
    std::u16string report;
  };
  const Refusal refusals[] = {
      {u"FLANGE", u"flange", u"NS_NO_NEW_NAME"},  // the same name once upper-cased
      {u"FLANGE", u"", u"NS_NO_NEW_NAME"},
      {u"FLANGE", u"web", u"NS_NO_NEW_NAME"},  // taken
      {u"", u"RIB", u"NS_NO_RENAME_SEL"},
  };
  for (const Refusal& r : refusals) {
    EXPECT_EQ(Link().OnRename(BstrHolder(r.from), BstrHolder(r.to)), E_INVALIDARG);
    EXPECT_EQ(ManagerMessages(), Lines{r.report});
    EXPECT_EQ(Stored(*bracket), before);
  }

  ASSERT_EQ(Rename(u"FLANGE", u"rib"), S_OK);
  // Every FLANGE parameter moves to RIB, keeping its value, and WEB stays untouched.
  Stores expected{PartItem(u'e', Edge(0), u"WEB")};
  for (int k = 0; k < 3; ++k) expected.insert(PartItem(u's', Surface(u"BASE", k), u"RIB"));
  EXPECT_EQ(Stored(*bracket), expected);
  // Listed keeps the link's order: the three RIB lines in the order of the surfaces, then WEB.
  EXPECT_EQ(Listed(), (Lines{Join({u"RIB=s", N(Surface(u"BASE", 0))}), Join({u"RIB=s", N(Surface(u"BASE", 1))}),
                             Join({u"RIB=s", N(Surface(u"BASE", 2))}), Join({u"WEB=e", N(Edge(0))})}));
  EXPECT_TRUE(ManagerMessages().empty());

  // An item whose parameter went is dropped and reported; the others move.
  bracket->Parameters().Remove(Join({u"KVNS", N(Surface(u"BASE", 1)), u"_RIB"}));
  ASSERT_EQ(Rename(u"RIB", u"FLANGE"), S_OK);
  // The rename still succeeds for the two surfaces left and reports the missing one once; 3 listed
  // means two FLANGE surfaces plus WEB.
  EXPECT_EQ(ManagerMessages(), Lines{u"NS_NO_ENT_SEL"});
  EXPECT_EQ(Listed().size(), 3u);
  EXPECT_EQ(Stored(*bracket).count(Join({u"KVNS", N(Surface(u"BASE", 2)), u"_FLANGE"})), 1u);
}

TEST_F(NamedSelectionEditingTest, ADeleteRemovesEveryItemOfTheName) {
  StoreFlange();
  Buffer({Item(*bracket, PRO_ITEM_EDGE, Edge(0))});
  ASSERT_EQ(CreateFromBuffer(u"web"), S_OK);
  // An empty name is refused before anything is deleted.
  EXPECT_EQ(Link().OnDelete(BstrHolder(u"")), E_INVALIDARG);
  EXPECT_EQ(ManagerMessages(), Lines{u"NS_NO_DELETE_SEL"});
  ASSERT_EQ(Delete(u"FLANGE"), S_OK);
  EXPECT_EQ(Stored(*bracket), (Stores{PartItem(u'e', Edge(0), u"WEB")}));
  EXPECT_EQ(Listed(), Lines{Join({u"WEB=e", N(Edge(0))})});
}

TEST_F(NamedSelectionEditingTest, AReplaceChecksFirstAndKeepsTheSelectionWhenNothingCanReplaceIt) {
  StoreFlange();
  const Stores flange = Stored(*bracket);
  // An empty name gives S_FALSE, unlike the E_INVALIDARG returned for an empty or unusable buffer
  // below.
  EXPECT_EQ(Link().OnReplace(BstrHolder(u"")), S_FALSE);
  EXPECT_EQ(ManagerMessages(), Lines{u"NS_NO_NAME_SEL_TO_REPL"});

  Buffer({});
  EXPECT_EQ(Link().OnReplace(BstrHolder(u"FLANGE")), E_INVALIDARG);
  EXPECT_EQ(ManagerMessages(), Lines{u"NS_NO_ENT_TO_REPL"});
  EXPECT_EQ(Stored(*bracket), flange);

  const int point = bracket->Geometry().ItemsOfFeature(bracket->FindFeature(u"PNT")->id, PRO_ITEM_POINT).at(0);
  // A lone datum point fails the replace's own check, so the refusal reports both the check's text
  // and the replace's.
  Buffer({Item(*bracket, PRO_ITEM_POINT, point)});
  EXPECT_EQ(Link().OnReplace(BstrHolder(u"FLANGE")), E_INVALIDARG);
  EXPECT_EQ(ManagerMessages(), (Lines{u"NS_PE_INVALID_SEL_SET", u"NS_NO_ENT_TO_REPL"}));
  EXPECT_EQ(Stored(*bracket), flange);
  EXPECT_EQ(Listed().size(), 3u);

  Buffer({Item(*bracket, PRO_ITEM_EDGE, Edge(0)), Item(*bracket, PRO_ITEM_SURFACE, Surface(u"BASE", 0))});
  // The whole old FLANGE set is replaced by the new items, so one of the old surfaces is gone, not
  // kept alongside them.
  EXPECT_EQ(Link().OnReplace(BstrHolder(u"FLANGE")), S_OK);
  EXPECT_EQ(Stored(*bracket),
            (Stores{PartItem(u'e', Edge(0), u"FLANGE"), PartItem(u's', Surface(u"BASE", 0), u"FLANGE")}));
  EXPECT_EQ(Listed().size(), 2u);
}

TEST_F(NamedSelectionEditingTest, ARefusalAtAnyStepLeavesTheSelectionsAsTheyWere) {
  struct Case {
    const char* name;
    const char* function;
    // For example, k = 2 with ProParameterCreate lets the first parameter be created and fails the
    // second.
    int k;  // the k-th call of the function in the edit
    std::function<void(NamedSelectionEditingTest&)> edit;
    Lines reports;
    std::vector<std::string> messages;  // the CAD program's
  };
  const auto rename = [](NamedSelectionEditingTest& t) { t.Rename(u"FLANGE", u"RIB"); };
  const auto remove = [](NamedSelectionEditingTest& t) { t.Delete(u"FLANGE"); };
  const auto replace = [](NamedSelectionEditingTest& t) {
    t.Buffer({t.Item(*t.bracket, PRO_ITEM_EDGE, t.Edge(0)), t.Item(*t.bracket, PRO_ITEM_EDGE, t.Edge(1))});
    t.Replace(u"FLANGE");
  };
  const auto create = [](NamedSelectionEditingTest& t) {
    t.Buffer({t.Item(*t.bracket, PRO_ITEM_EDGE, t.Edge(0)), t.Item(*t.bracket, PRO_ITEM_EDGE, t.Edge(1))});
    t.CreateFromBuffer(u"WEB");
  };
  // Each refusal is reported for what it is: items that cannot be stored,
  // moved or deleted, never a name that is missing.
  const std::string notStored = "KVVER18_2 NamedSelection_Mgr_InvalidSelectionItem_version182";
  const std::string notMoved = "KVVER18_2 NamedSelection_Mgr_InvalidSelection_version182";
  const std::string notDeleted = "KVVER18_2 NamedSelection_Mgr_InvalidSelectionItemDelete_version182";
  // Each case fails one toolkit call partway through an edit, after some parameters may already be
  // written or deleted; the edit must undo them.
  const Case cases[] = {
      {"create: the second item", "ProParameterCreate", 2, create, {u"NS_PE_INVALID_SEL_SET"}, {notStored}},
      {"rename: the first new item", "ProParameterCreate", 1, rename, {u"NS_NO_ENT_SEL"}, {notMoved}},
      {"rename: the third new item", "ProParameterCreate", 3, rename, {u"NS_NO_ENT_SEL"}, {notMoved}},
      {"rename: an old item", "ProParameterDelete", 2, rename, {u"NS_NO_ENT_SEL"}, {notMoved}},
      {"delete: the second item", "ProParameterDelete", 2, remove, {u"NS_PE_DELETE_FAIL"}, {notDeleted}},
      {"replace: an old item", "ProParameterDelete", 3, replace, {u"NS_PE_DELETE_FAIL"}, {notDeleted}},
      {"replace: a new item", "ProParameterCreate", 2, replace, {u"NS_PE_INVALID_SEL_SET"}, {notStored}},
      {"replace: the check", "ProSelbufferSelectionsGet", 2, replace,
       {u"NS_PE_INVALID_SEL_SET", u"NS_NO_ENT_TO_REPL"},
       {notMoved, "KVVER18_2 NamedSelection_Mgr_NoReplaceEntities_version182"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // TearDown then SetUp gives each case a fresh session, host and bracket, so neither an armed
    // fault nor a stored parameter carries over to the next case.
    TearDown();
    SetUp();
    StoreFlange();
    const Stores before = Stored(*bracket);
    const Lines listed = Listed();
    // The fault fires once, on the k-th call of the function, and later calls succeed.
    creoFaults().FailOnce(c.function, PRO_TK_GENERAL_ERROR, c.k);
    c.edit(*this);
    // Both the model's parameters and the link's list must equal their state before the edit,
    // however far it got.
    EXPECT_EQ(Stored(*bracket), before);
    EXPECT_EQ(Listed(), listed);
    EXPECT_EQ(ManagerMessages(), c.reports) << "the refusal is reported, once";
    EXPECT_EQ(CreoMessages(), c.messages);
  }
}

TEST_F(NamedSelectionEditingTest, ANameTheModelCannotHoldIsRefusedWhole) {
  // Parameter names hold 31 characters: "KVNS" + id + "_" + name.
  const std::u16string prefix = Join({u"KVNS", N(std::max(Edge(0), Edge(1))), u"_"});
  const std::u16string fits(31 - prefix.size(), u'A');
  Buffer({Item(*bracket, PRO_ITEM_EDGE, Edge(0)), Item(*bracket, PRO_ITEM_EDGE, Edge(1))});
  // At exactly 31 characters the name fits, and both edges are stored under it.
  ASSERT_EQ(CreateFromBuffer(fits), S_OK);
  EXPECT_EQ(Stored(*bracket).count(prefix + fits), 1u);
  EXPECT_EQ(Stored(*bracket).size(), 2u);
  ManagerMessages();

  Buffer({Item(*bracket, PRO_ITEM_EDGE, Edge(0)), Item(*bracket, PRO_ITEM_EDGE, Edge(1))});
  CreoMessages();
  // One character more would make the longer-id parameter 32 characters; the whole create is
  // refused, including the edge whose shorter name would fit.
  ASSERT_EQ(CreateFromBuffer(fits + u"B"), S_OK);
  EXPECT_EQ(Stored(*bracket).size(), 2u) << "nothing of the longer name";
  EXPECT_EQ(Listed().size(), 2u);
  // Its items could not be stored: the name was given, and is not taken.
  EXPECT_EQ(ManagerMessages(), Lines{u"NS_PE_INVALID_SEL_SET"});
  EXPECT_EQ(CreoMessages(), std::vector<std::string>{"KVVER18_2 NamedSelection_Mgr_InvalidSelectionItem_version182"});
}

}  // namespace
