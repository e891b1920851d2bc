/*
 * Tests two commands. OnHelp runs the command line stored under StartAppHelp in the integration
 * key, after expanding environment references. OnStartNamedSelection opens a named-selection link
 * and subscribes to the host's manager only when the current window shows a model.
 */
#include "plugin/CreoCommands.h"

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "model/CPENSHelper2.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "plugin/CreoShellState.h"
#include "plugin/IntegrationRegistry.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/Session.h"
#include "sim/host/RecordingSelectionManager.h"

namespace {

using Argv = std::vector<std::u16string>;
using CreoCommandsTest = ShellTest;

TEST_F(CreoCommandsTest, HelpRunsItsRegistryCommand) {
  environment->Set(u"QX_BIN", u"\\bin");
  // %QX_BIN% is expanded and the quoted path is unquoted into its own argument, as the recorded
  // argv below shows.
  platform::RegistryHive::SetString(kIntegrationKey, u"StartAppHelp", u"%QX_BIN%\\true \"C:\\help\\index.html\"");
  EXPECT_EQ(OnHelp(), 0);
  EXPECT_EQ(platform::StartedProcesses().back(), (Argv{u"\\bin\\true", u"C:\\help\\index.html"}));
  // Not followed: a launch may start at once.
  EXPECT_EQ(ShellState().lastLaunched, nullptr);
  platform::RegistryHive::DeleteValue(kIntegrationKey, u"StartAppHelp");
  // A missing value and a program that cannot be started both return 1.
  EXPECT_EQ(OnHelp(), 1);
  platform::RegistryHive::SetString(kIntegrationKey, u"StartAppHelp", u"\\nowhere\\help");
  EXPECT_EQ(OnHelp(), 1);
}

TEST_F(CreoCommandsTest, TheNamedSelectionCommandNeedsAShownModel) {
  sim::Session& session = sim::Session::Get();
  EXPECT_EQ(OnStartNamedSelection(), 0);  // the window shows nothing
  // With the window lookup failing, the model lookup is skipped, so its call count still counts
  // only the first attempt.
  session.Failures().FailOnce("ProWindowCurrentGet", PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(OnStartNamedSelection(), 0);
  EXPECT_EQ(session.Failures().CallCount("ProWindowMdlGet"), 1);
  EXPECT_EQ(NamedSelectionLink(), nullptr);
  EXPECT_EQ(host->Manager(), nullptr);
  session.Show(sim::ModelBuilder::Part(u"bracket").Build());
  EXPECT_EQ(OnStartNamedSelection(), 0);
  EXPECT_EQ(session.Failures().CallCount("ProWindowMdlGet"), 2);
  ASSERT_NE(NamedSelectionLink(), nullptr);
  ASSERT_NE(host->Manager(), nullptr);
  // The link opens once and gets one subscription.
  EXPECT_EQ(host->Manager()->SinkCount(), 1u) << "opened and subscribed";
}

}  // namespace
