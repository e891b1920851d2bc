// The named-selection link: the command opens the host's manager on the
// model shown, listing that model's stored selections; the CAD program's
// notifications close it; the end of the application lets it go with
// nothing subscribed, registered or highlighted; events with arguments of
// the wrong type and a manager that fails are survived.
#include "NamedSelectionFixture.h"

#include "host/INSManagerEvents.h"
#include "platform/Bstr.h"
#include "platform/FreeThreadedMarshaler.h"
#include "host/IPmPlugInEvents.h"
#include "plugin/CreoCommands.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/SampleParts.h"
#include "sim/host/RecordingSelectionManager.h"

namespace {

using Lines = std::vector<std::u16string>;

// The seven notification types the link registers. Each test that loops over them starts from a
// fresh fixture. While the link lives, every one of them is registered; after
// ReleaseNamedSelectionHelper or a failed manager creation, none is.
constexpr int kNotificationTypes[] = {53, 70, 11, 19, 41, 24, 26};

// A block whose parameters hold stored selections written by hand: three
// items of FLANGE, one of WEB, one whose name holds "_", and parameters that
// are no stored selection.
sim::Model& StoredBlock(std::u16string name = u"BLOCK") {
  sim::Model& block = sim::BuildBlockPart(std::move(name));
  const std::vector<int> faces = NamedSelectionLinkTest::Surfaces(block, u"BLOCK");
  // Builds a string-typed parameter value by copying the UTF-16 characters into stringValue.
  const auto text = [](std::u16string value) {
    ProParamvalue v;
    v.type = PRO_PARAM_STRING;
    std::copy(value.begin(), value.end(), v.stringValue);
    return v;
  };
  const auto join = [](std::initializer_list<std::u16string_view> parts) { return Join(parts); };
  const auto id = [](int n) { return Decimal(n); };
  sim::ParameterList& parameters = block.Parameters();
  // The item's face id goes into both the name and the value. For example, face 17 gives the
  // parameter KVNS17_FLANGE with the value s17. Three faces share FLANGE, so one name holds three
  // items.
  for (int k = 0; k < 3; ++k)
    parameters.Add(join({u"KVNS", id(faces[k]), u"_FLANGE"}), text(join({u"s", id(faces[k])})));
  parameters.Add(join({u"KVNS", id(faces[3]), u"_WEB"}), text(join({u"s", id(faces[3])})));
  // The name part after the id holds an underscore of its own. It is still listed whole, as
  // MY_SEL.
  parameters.Add(join({u"KVNS", id(faces[4]), u"_MY_SEL"}), text(join({u"s", id(faces[4])})));
  parameters.Add(join({u"kvns", id(faces[5]), u"_LOWER"}), text(join({u"s", id(faces[5])})));
  // Right prefix, but an integer value. It is also left out of the five listed.
  parameters.Add(join({u"KVNS", id(faces[5]), u"_NUMBER"}), sim::ParamValue::Integer(3));
  return block;
}

TEST_F(NamedSelectionLinkTest, TheCommandOpensTheManagerOnTheShownModelSubscribedOnce) {
  sim::Model& block = Show(StoredBlock());
  EXPECT_EQ(OnStartNamedSelection(), 0);
  ASSERT_NE(NamedSelectionLink(), nullptr);
  EXPECT_EQ(Link().GetCurrentModel(), block.Handle());
  const std::vector<int> faces = Surfaces(block, u"BLOCK");
  const auto line = [](std::u16string name, int id) { return Join({name, u"=s", Decimal(id)}); };
  // Listed lines are ordered by name (MY_SEL before WEB, although WEB has the earlier face). Items
  // that share a name keep their face order.
  EXPECT_EQ(Listed(), (Lines{line(u"FLANGE", faces[0]), line(u"FLANGE", faces[1]), line(u"FLANGE", faces[2]),
                             line(u"MY_SEL", faces[4]), line(u"WEB", faces[3])}));
  // After the first command the manager holds exactly one event sink from the link.
  EXPECT_EQ(host->Manager()->SinkCount(), 1u);
  EXPECT_EQ(ManagerCalls("Open"), 1);
  EXPECT_EQ(ManagerCalls("Show"), 1);

  // Again: shown again, still one subscription, one manager.
  CPENSHelper2* first = NamedSelectionLink();
  // A second command reuses the existing link. It shows the manager again without opening it again
  // or adding a sink.
  EXPECT_EQ(OnStartNamedSelection(), 0);
  EXPECT_EQ(NamedSelectionLink(), first);
  EXPECT_EQ(host->Manager()->SinkCount(), 1u);
  EXPECT_EQ(ManagerCalls("Open"), 1);
  EXPECT_EQ(ManagerCalls("Show"), 2);

  // The list holds each name once, in order.
  ASSERT_EQ(Fire(_INSManagerEvents::DispidOnFillList), S_OK);
  // FLANGE stands for three items but is handed to the manager once.
  EXPECT_EQ(host->Manager()->Names(), (Lines{u"FLANGE", u"MY_SEL", u"WEB"}));
  ASSERT_EQ(Fire(_INSManagerEvents::DispidOnFillList), S_OK);
  EXPECT_EQ(host->Manager()->Names(), (Lines{u"FLANGE", u"MY_SEL", u"WEB"})) << "filled anew, not added to";
}

TEST_F(NamedSelectionLinkTest, OnlyItemsEditedAsTheyWereWrittenAreListed) {
  // Unlike StoredBlock, this block starts with no stored selections. Each parameter below breaks
  // one rule of what a stored selection must look like.
  sim::Model& block = Show(sim::BuildBlockPart(u"BLOCK"));
  const std::vector<int> faces = Surfaces(block, u"BLOCK");
  const auto text = [](std::u16string value) {
    ProParamvalue v;
    v.type = PRO_PARAM_STRING;
    std::copy(value.begin(), value.end(), v.stringValue);
    return v;
  };
  const auto s = [&](int k) { return Join({u"s", Decimal(faces[k])}); };
  const auto kvns = [&](int k, std::u16string_view rest) { return Join({u"KVNS", Decimal(faces[k]), rest}); };
  sim::ParameterList& parameters = block.Parameters();
  parameters.Add(kvns(0, u"_FLANGE"), text(s(0)));
  parameters.Add(kvns(1, u"_ODD"), text(s(2)));                          // names another item
  parameters.Add(kvns(3, u"_JUNK"), text(u"junk"));                      // names none
  parameters.Add(kvns(4, u"_1_WEB"), text(s(4) + u":BLOCK:1:0"));        // another counter
  parameters.Add(kvns(5, u"_EMPTY"), text(u""));
  Command();
  // Only the FLANGE item, whose value names its own face, survives the checks.
  EXPECT_EQ(Listed(), Lines{Join({u"FLANGE=", s(0)})});
  // What is listed can be deleted.
  ASSERT_EQ(Delete(u"FLANGE"), S_OK);
  // Deleting by name removes the underlying parameter from the model.
  EXPECT_EQ(Stored(block).count(kvns(0, u"_FLANGE")), 0u);
  // No manager message means the delete reported nothing to the user.
  EXPECT_TRUE(ManagerMessages().empty());
}

TEST_F(NamedSelectionLinkTest, TheLinkAnswersAsOneObjectOnAnyThread) {
  Show(sim::BuildBlockPart(u"B"));
  Command();
  ComPtr<IPENSHelper2> helper;
  ASSERT_EQ(Link().QueryInterface(IID_IPENSHelper2, helper.PutVoid()), S_OK);
  // One free-threaded marshaler, kept, that leads back to the link.
  ComPtr<IMarshal> first, second;
  ASSERT_EQ(helper.As(first), S_OK);
  ASSERT_EQ(helper.As(second), S_OK);
  // The same IMarshal pointer comes back from both queries, so the marshaler is made once and
  // held, not made per query.
  EXPECT_EQ(first.Get(), second.Get());
  ComPtr<IPENSHelper2> back;
  // Querying back through the marshaler reaches the link's own interface, so the marshaler does
  // not break COM identity.
  ASSERT_EQ(first.As(back), S_OK);
  EXPECT_EQ(back.Get(), helper.Get());

  // The plug-in's events are offered, the manager's are not.
  ComPtr<IConnectionPointContainer> points;
  ASSERT_EQ(helper.As(points), S_OK);
  ComPtr<IConnectionPoint> point;
  EXPECT_EQ(points->FindConnectionPoint(IID__IPmPlugInEvents, point.Put()), S_OK);
  ComPtr<IConnectionPoint> none;
  // The link receives the manager's events but offers no connection point for them.
  EXPECT_EQ(points->FindConnectionPoint(IID__INSManagerEvents, none.Put()), CONNECT_E_NOCONNECTION);

  // Its own interface subscribes and ends the subscription, each once.
  EXPECT_EQ(helper->Unadvise(), S_OK);
  EXPECT_EQ(host->Manager()->SinkCount(), 0u);
  // A second Unadvise with nothing subscribed still answers S_OK and changes nothing.
  EXPECT_EQ(helper->Unadvise(), S_OK);
  EXPECT_EQ(helper->Advise(), S_OK);
  EXPECT_EQ(host->Manager()->SinkCount(), 1u);
}

TEST_F(NamedSelectionLinkTest, EachNotificationClosesTheManagerOnce) {
  for (int type : kNotificationTypes) {
    SCOPED_TRACE(type);
    // TearDown and SetUp give each type a fresh session and manager, so the Close count starts at
    // zero for each.
    TearDown();
    SetUp();
    sim::Model& block = Show(StoredBlock());
    Command();
    ASSERT_EQ(host->Manager()->SinkCount(), 1u);
    CreoMessages();
    // The window notifications close only when the window changed.
    if (type == 24 || type == 26) {
      ASSERT_TRUE(session().SetCurrentWindow(session().OpenWindow(&block)));
    }
    EXPECT_EQ(session().Notify(type, &block), PRO_TK_NO_ERROR);
    EXPECT_EQ(ManagerCalls("Close"), 1);
    EXPECT_EQ(host->Manager()->SinkCount(), 0u);
    // The notification closes the manager, drops the sink and emits exactly this one message key.
    EXPECT_EQ(CreoMessages(), std::vector<std::string>{"KVVER18_2 NamedSelection_Mgr_AutoClose_version182"});
    // The next command opens it again.
    Command();
    EXPECT_EQ(host->Manager()->SinkCount(), 1u);
  }
}

TEST_F(NamedSelectionLinkTest, WindowNotificationsCloseOnlyWhenTheWindowChanged) {
  sim::Model& block = Show(StoredBlock());
  Command();
  // The current window is the one the manager was opened on.
  EXPECT_EQ(session().Notify(26, &block), PRO_TK_NO_ERROR);
  EXPECT_EQ(session().Notify(24, &block), PRO_TK_NO_ERROR);
  EXPECT_EQ(ManagerCalls("Close"), 0);

  // A type-11 notification closes and silences the type-24 one after it.
  EXPECT_EQ(session().Notify(11, &block), PRO_TK_NO_ERROR);
  EXPECT_EQ(ManagerCalls("Close"), 1);
  Command();
  ASSERT_TRUE(session().SetCurrentWindow(session().OpenWindow(&block)));
  // The window did change, but this first 24 after the 11 is swallowed. Close stays at 1 and the
  // sink remains.
  EXPECT_EQ(session().Notify(24, &block), PRO_TK_NO_ERROR);
  EXPECT_EQ(ManagerCalls("Close"), 1);
  EXPECT_EQ(host->Manager()->SinkCount(), 1u);
  // The next one sees the new window.
  EXPECT_EQ(session().Notify(24, &block), PRO_TK_NO_ERROR);
  // The second 24 compares against the window now current and closes.
  EXPECT_EQ(ManagerCalls("Close"), 2);
  EXPECT_EQ(host->Manager()->SinkCount(), 0u);
}

TEST_F(NamedSelectionLinkTest, AModelNotificationMakesTheNamedModelTheLinks) {
  Show(sim::BuildBlockPart(u"PLAIN"));
  Command();
  EXPECT_TRUE(Listed().empty());
  sim::Model& other = StoredBlock(u"OTHER");
  // The notification carries another model. The link adopts it as current, lists its five stored
  // items, and closes the manager once.
  EXPECT_EQ(session().Notify(53, &other), PRO_TK_NO_ERROR);
  EXPECT_EQ(Link().GetCurrentModel(), other.Handle());
  EXPECT_EQ(Listed().size(), 5u);
  EXPECT_EQ(ManagerCalls("Close"), 1);
}

TEST_F(NamedSelectionLinkTest, TheAutoCloseMessageNeedsTheManagersClose) {
  sim::Model& block = Show(StoredBlock());
  Command();
  CreoMessages();
  // The first Close call on the manager fails.
  host->Faults().FailOnce("NamedSelectionManager::Close", 1);
  EXPECT_EQ(session().Notify(19, &block), PRO_TK_NO_ERROR);
  // The auto-close message is emitted only after a Close that succeeded.
  EXPECT_TRUE(CreoMessages().empty());
  EXPECT_EQ(host->Manager()->SinkCount(), 0u) << "closed on the link's side all the same";
}

TEST_F(NamedSelectionLinkTest, TheEndLetsTheLinkGoWithNothingLeftBehind) {
  sim::Model& block = Show(StoredBlock());
  Command();
  // The FLANGE name expands to its three items, all highlighted.
  ASSERT_EQ(Highlight(u"FLANGE"), S_OK);
  ASSERT_EQ(Highlighted().size(), 3u);
  for (int type : kNotificationTypes) ASSERT_TRUE(session().Notifications().count(type));

  // Release undoes everything the link set up: highlights, all notification registrations, and the
  // manager reference. It closes the manager exactly once on the way.
  ReleaseNamedSelectionHelper();
  EXPECT_EQ(NamedSelectionLink(), nullptr);
  EXPECT_TRUE(Highlighted().empty());
  for (int type : kNotificationTypes) EXPECT_FALSE(session().Notifications().count(type)) << type;
  // Nothing holds the link or the manager any more.
  EXPECT_EQ(host->Manager(), nullptr);
  EXPECT_EQ(ManagerCalls("Close"), 1);

  // A notification that comes all the same finds no link.
  EXPECT_EQ(OnModelChangeAutoClose(block.Handle(), PRO_MDL_PART, u"BLOCK"), PRO_TK_NO_ERROR);
  EXPECT_EQ(OnNotifyAutoClose24(nullptr, 0, nullptr), PRO_TK_NO_ERROR);
  EXPECT_EQ(ManagerCalls("Close"), 1);
  ReleaseNamedSelectionHelper();  // a second end does nothing
}

TEST_F(NamedSelectionLinkTest, TheCheckTakesItsCountByReferenceOrByValueAndNothingElse) {
  sim::Model& block = Show(sim::BuildBlockPart(u"B"));
  Command();
  const int face = Surfaces(block, u"BLOCK").at(0);
  Buffer({Item(block, PRO_ITEM_SURFACE, face)});

  LONG count = 0;
  // The count is passed by reference, so the check writes back the number of buffered items: one
  // here.
  ASSERT_EQ(Check(count), S_OK);
  EXPECT_EQ(count, 1);

  // By value the count is only read: the check runs, and keeps the
  // selection for a create.
  ASSERT_EQ(Fire(_INSManagerEvents::DispidOnCheckSelection, {VariantHolder(LONG{5})}), S_OK);
  ASSERT_EQ(Create(u"by value"), S_OK);
  EXPECT_EQ(Listed().size(), 1u);

  // Not an integer, or no argument: refused without a check.
  const int busy = ManagerCalls("SetBusy");
  EXPECT_EQ(Fire(_INSManagerEvents::DispidOnCheckSelection, {VariantHolder(u"three")}), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(Fire(_INSManagerEvents::DispidOnCheckSelection), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(ManagerCalls("SetBusy"), busy);

  // A name that is an object is no name.
  LONG again = 0;
  // Checks again so the Create below has a checked selection, making its failure come from the
  // argument type alone.
  ASSERT_EQ(Check(again), S_OK);
  ComPtr<IUnknown> object(host->Manager()->GetUnknown());
  // An IUnknown where the name is expected is a type mismatch, and nothing is created.
  EXPECT_EQ(Fire(_INSManagerEvents::DispidOnCreate, {VariantHolder(object.Get()), VariantHolder(LONG{0})}),
            DISP_E_TYPEMISMATCH);
  // Rename needs two arguments; one gives a parameter-count error before any type check.
  EXPECT_EQ(Fire(_INSManagerEvents::DispidOnRename, {VariantHolder(u"BY VALUE")}), DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(Listed().size(), 1u);
  EXPECT_EQ(Stored(block).size(), 1u);
}

TEST_F(NamedSelectionLinkTest, AnEventWithArgumentsOfTheWrongKindChangesNothing) {
  sim::Model& block = Show(StoredBlock());
  Command();
  // Stored parameters and listed lines are captured once. Every case must leave both exactly as
  // they were.
  const auto stored = Stored(block);
  const Lines listed = Listed();
  ComPtr<IUnknown> object(host->Manager()->GetUnknown());
  struct Case {
    DISPID id;
    std::vector<VariantHolder> args;
    HRESULT result;
  };
  const Case cases[] = {
      {_INSManagerEvents::DispidOnSelect, {VariantHolder(object.Get())}, DISP_E_TYPEMISMATCH},
      {_INSManagerEvents::DispidOnReplace, {VariantHolder(object.Get())}, DISP_E_TYPEMISMATCH},
      {_INSManagerEvents::DispidOnDelete, {VariantHolder(object.Get())}, DISP_E_TYPEMISMATCH},
      {_INSManagerEvents::DispidOnRename, {VariantHolder(u"FLANGE"), VariantHolder(object.Get())},
       DISP_E_TYPEMISMATCH},
      {_INSManagerEvents::DispidOnCreate, {VariantHolder(u"NEW"), VariantHolder(u"not a number")},
       DISP_E_TYPEMISMATCH},
      {_INSManagerEvents::DispidOnSelect, {}, DISP_E_BADPARAMCOUNT},
      {_INSManagerEvents::DispidOnReplace, {}, DISP_E_BADPARAMCOUNT},
      {_INSManagerEvents::DispidOnDelete, {}, DISP_E_BADPARAMCOUNT},
      {_INSManagerEvents::DispidOnDelete, {VariantHolder(u"FLANGE"), VariantHolder(u"WEB")}, DISP_E_BADPARAMCOUNT},
  };
  // Each bad event must leave the stored parameters, the list and the highlights untouched.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Fire(c.id, c.args), c.result);
    EXPECT_EQ(Stored(block), stored);
    EXPECT_EQ(Listed(), listed);
    EXPECT_TRUE(Highlighted().empty());
  }
  EXPECT_TRUE(ManagerMessages().empty()) << "no handler ran";
}

TEST_F(NamedSelectionLinkTest, AManagerThatFailsEveryCallIsSurvived) {
  // Each manager operation in turn fails from its first call onward. The link must still store,
  // refuse, fill, close and release without error.
  const char* operations[] = {"Open", "Show", "SetBusy", "ShowMessage", "GetNameList", "Close"};
  for (const char* operation : operations) {
    SCOPED_TRACE(operation);
    TearDown();
    SetUp();
    host->Faults().FailFrom(std::string("NamedSelectionManager::") + operation, 1);
    sim::Model& block = Show(sim::BuildBlockPart(u"B"));
    Command();
    const int face = Surfaces(block, u"BLOCK").at(0);
    Buffer({Item(block, PRO_ITEM_SURFACE, face)});
    // Storing from the buffer does not depend on the manager, so the parameter is written.
    ASSERT_EQ(CreateFromBuffer(u"held"), S_OK);
    EXPECT_EQ(Stored(block).size(), 1u);
    EXPECT_EQ(Create(u"held"), S_OK) << "refused, reported into a failing manager";
    EXPECT_EQ(Fire(_INSManagerEvents::DispidOnFillList), S_OK);
    EXPECT_EQ(session().Notify(19, &block), PRO_TK_NO_ERROR);
    ReleaseNamedSelectionHelper();
    // Release still drops the manager even when its calls fail.
    EXPECT_EQ(host->Manager(), nullptr);
  }

  // A manager that cannot be made: no link, and the command does nothing.
  TearDown();
  SetUp();
  // The manager cannot be created at all. The command then leaves no link and registers none of
  // the notification types.
  host->Faults().FailFrom("NamedSelectionManager::Create", 1);
  Show(sim::BuildBlockPart(u"B"));
  Command();
  EXPECT_EQ(NamedSelectionLink(), nullptr);
  for (int type : kNotificationTypes) EXPECT_FALSE(session().Notifications().count(type)) << type;
}

TEST_F(NamedSelectionLinkTest, WithoutTheHostsTextsAReportShowsAnEmptyText) {
  // Either the host text object cannot be made, or its text lookup fails; both are tried in turn.
  for (const char* fault : {"HostModel::Create", "HostModel::GetMessageText"}) {
    SCOPED_TRACE(fault);
    TearDown();
    SetUp();
    host->Faults().FailFrom(fault, 1);
    Show(StoredBlock());
    Command();
    ASSERT_NE(NamedSelectionLink(), nullptr);
    CreoMessages();
    // An empty name is rejected with E_INVALIDARG. The manager is shown an empty text, and the CAD
    // side still receives its message key.
    EXPECT_EQ(Link().OnDelete(BstrHolder(u"")), E_INVALIDARG);
    EXPECT_EQ(ManagerMessages(), Lines{u""});
    EXPECT_EQ(CreoMessages(), std::vector<std::string>{"KVVER18_2 NamedSelection_Mgr_InvalidDeleteSelection_version182"});
    EXPECT_EQ(Listed().size(), 5u) << "the link works all the same";
  }
}

TEST_F(NamedSelectionLinkTest, WithoutACurrentModelNothingIsListedOrStored) {
  sim::Model& block = Show(StoredBlock());
  // Every query for the current model fails. The link is made but holds a null model.
  creoFaults().FailFrom("ProMdlCurrentGet", PRO_TK_GENERAL_ERROR);
  Command();
  ASSERT_NE(NamedSelectionLink(), nullptr);
  EXPECT_EQ(Link().GetCurrentModel(), nullptr);
  EXPECT_TRUE(Listed().empty());
  Buffer({Item(block, PRO_ITEM_SURFACE, Surfaces(block, u"BLOCK").at(0))});
  LONG count = 0;
  ASSERT_EQ(Check(count), S_OK);
  ManagerMessages();
  // Create reports NS_PE_INVALID_SEL_SET to the manager and stores nothing, while the event itself
  // still answers S_OK.
  EXPECT_EQ(Create(u"LOST"), S_OK) << "the host hears no handler's result";
  EXPECT_EQ(Stored(block).size(), 5u) << "the hand-written ones only";
  EXPECT_EQ(ManagerMessages(), Lines{u"NS_PE_INVALID_SEL_SET"});
}

}  // namespace
