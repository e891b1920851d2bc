// The interface side: messages, commands, menus, ribbon, notifications and
// configuration options are recorded, and tests can fire them.
#include <string>

#include "SessionFixture.h"
#include "platform/TextConversion.h"

namespace {

// CountingAction returns the counter after incrementing it, so the first invocation after a reset
// returns 1.
int g_actions = 0;
int CountingAction() { return ++g_actions; }
// The access function handed to ProCmdActionAdd: it always reports the command as available.
int Available() { return PRO_CMD_ACCESS_AVAILABLE; }

std::u16string g_notified;
// Records the notification as "name/type". A null name gives an empty text before the slash; for
// the part p the test expects "p/2".
ProError OnModel(ProMdl, int type, const char16_t* name) {
  g_notified = std::u16string(name ? name : u"") + u"/" + platform::ToUtf16(std::to_string(type));
  return PRO_TK_NO_ERROR;
}

TEST_F(SessionTest, MessagesAreRecordedWithTheirArgument) {
  // One message without an argument and one with a single argument. The null key is refused and
  // not recorded, which is why exactly two messages remain.
  EXPECT_EQ(ProMessageDisplay(u"KV182MSF.txt", "KVVER18_2 Regen Unattached Warning"), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProMessageDisplay(u"KV182MSF.txt", "KVVER18_2 Material data warning %0w", u"STEEL"), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProMessageDisplay(u"KV182MSF.txt", nullptr), PRO_TK_BAD_INPUTS);
  const auto& messages = session().Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_FALSE(messages[0].hasArgument);
  EXPECT_EQ(messages[1].key, "KVVER18_2 Material data warning %0w");
  EXPECT_EQ(messages[1].argument, u"STEEL");
}

TEST_F(SessionTest, CommandsRunWhenInvokedAndPushButtonsNeedTheirMenu) {
  int id = 0;
  ASSERT_EQ(ProCmdActionAdd("Start", CountingAction, 3, Available, true, true, &id), PRO_TK_NO_ERROR);
  int again = 0;
  // A second action under a name already added is refused with PRO_TK_E_FOUND, so `again` is left
  // untouched.
  EXPECT_EQ(ProCmdActionAdd("Start", CountingAction, 3, Available, true, true, &again), PRO_TK_E_FOUND);
  EXPECT_EQ(ProCmdIconSet(id, "Orvex.gif"), PRO_TK_NO_ERROR);
  // A push button needs its menu to exist first, so adding it is refused before ProMenubarMenuAdd
  // and taken after.
  EXPECT_EQ(ProMenubarmenuPushbuttonAdd("Menu", "Button", "label", "help", nullptr, true, id, u"f.txt"),
            PRO_TK_E_NOT_FOUND);
  ASSERT_EQ(ProMenubarMenuAdd("Menu", "label", "Windows", false, u"f.txt"), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProMenubarmenuPushbuttonAdd("Menu", "Button", "label", "help", nullptr, true, id, u"f.txt"),
            PRO_TK_NO_ERROR);
  EXPECT_EQ(ProRibbonDefinitionfileLoad(u"KV182ToolkitRibbonUI.rbn"), PRO_TK_NO_ERROR);

  // Resetting the counter here means the value 1 below can only come from this invocation.
  // InvokeCommand gives the action's result, or nullopt for a name that was never added.
  g_actions = 0;
  EXPECT_EQ(session().InvokeCommand("Start"), 1);
  EXPECT_EQ(session().InvokeCommand("Stop"), std::nullopt);
  EXPECT_EQ(session().FindCommand(id)->icon, "Orvex.gif");
  EXPECT_EQ(session().PushButtons().size(), 1u);
  EXPECT_EQ(session().RibbonFiles().size(), 1u);
}

TEST_F(SessionTest, NotificationsReachTheirFunctionUntilUnset) {
  sim::Model& part = sim::ModelBuilder::Part(u"p").Build();
  // Notify gives nullopt while no function is set for the type, and the function's own result once
  // one is set.
  EXPECT_EQ(session().Notify(53, &part), std::nullopt);
  ASSERT_EQ(ProNotificationSet(53, OnModel), PRO_TK_NO_ERROR);
  EXPECT_EQ(session().Notify(53, &part), PRO_TK_NO_ERROR);
  EXPECT_EQ(g_notified, u"p/2");
  EXPECT_EQ(ProNotificationUnset(53), PRO_TK_NO_ERROR);
  // Unsetting twice is refused the second time, and after that the notification reaches nothing.
  EXPECT_EQ(ProNotificationUnset(53), PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(session().Notify(53, &part), std::nullopt);
}

TEST_F(SessionTest, ConfigurationOptionsReadAndWriteKnownOptionsOnly) {
  ProPath value;
  // Reading works only for options the session knows. trail_dir is set without being defined here,
  // and only successful sets are recorded, so there are two of them, in call order.
  session().DefineConfigOption(u"regen_failure_handling", u"RESOLVE_MODE");
  ASSERT_EQ(ProConfigoptGet(u"regen_failure_handling", value), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::u16string(value), u"RESOLVE_MODE");
  EXPECT_EQ(ProConfigoptSet(u"regen_failure_handling", u"no_resolve_mode"), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProConfigoptSet(u"trail_dir", u"/tmp"), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProConfigoptGet(u"no_such_option", value), PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(ProConfigoptSet(u"no_such_option", u"x"), PRO_TK_E_NOT_FOUND);
  ASSERT_EQ(session().ConfigSets().size(), 2u);
  EXPECT_EQ(session().ConfigSets()[0].value, u"no_resolve_mode");
}

TEST_F(SessionTest, EndingTheApplicationRunsTheEndEntry) {
  int ends = 0;
  // The end entry runs once for each TkApplicationEnd call, and the session also counts the ends.
  session().SetApplicationEnd([&] { ++ends; });
  EXPECT_EQ(TkApplicationEnd(), PRO_TK_NO_ERROR);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(session().ApplicationEnds(), 1);
}

}  // namespace
