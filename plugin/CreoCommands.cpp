/*
 * Registers the module's commands with the CAD program from one table, and implements their
 * actions. Each table row gives an action name, its callback, the push button, message-file keys
 * for label and help, and an icon. Registration reuses the id returned for the action. Every
 * action runs inside Guarded, which turns any exception into the failure result 1. The help action
 * reads a command from the registry, expands it and starts it as its own process.
 */
#include "plugin/CreoCommands.h"

#include <exception>
#include <string>

#include "creo/Toolkit.h"
#include "model/CPENSHelper2.h"
#include "platform/Process.h"
#include "plugin/CommandLineText.h"
#include "plugin/EnvironmentSetup.h"
#include "plugin/HostLauncher.h"
#include "plugin/IntegrationRegistry.h"

namespace {

constexpr char kMenu[] = "Orvex_KV_version182";

struct CreoCommand {
  const char* actionName;
  ProCmdAction action;
  const char* button;
  const char* labelKey;
  const char* helpKey;
  const char* icon;
};

// The order of this table is the order in which actions and buttons are added to the menu.
constexpr CreoCommand kCommands[] = {
    {"Start Homedeck_version182", &OnStartHomedeck, "Start Homedeck182", "KVVER18_2 Startup Homedeck_version182",
     "KVVER18_2 Run Homedeck_version182", "Orvex.gif"},
    {"Start Prax_version182", &OnStartPrax, "Start Simulation182", "KVVER18_2 Startup Simulation_version182",
     "KVVER18_2 Run Simulation_version182", "Orvex.gif"},
    {"Start NamedSelection_version182", &OnStartNamedSelection, "Start NamedSelection182",
     "KVVER18_2 NamedSelection_version182", "KVVER18_2 Run NamedSelection_version182", "NS4PEIcon.gif"},
    {"Kalvane_version182 Help", &OnHelp, "Kalvane182 Help", "KVVER18_2 Kalvane_version182 Help",
     "KVVER18_2 Run Kalvane_version182 Help", "help.gif"},
    {"AboutKV182...", &OnAbout, "AboutKV182...", "KVVER18_2 About Kalvane_version182",
     "KVVER18_2 Run About Kalvane_version182", "about.gif"},
};

// The help command's registry value in bytes and its expansion in characters,
// each with the terminator.
constexpr unsigned kMaxHelpValueBytes = 5200;
// An expanded help command of 2600 characters or more is refused, which leaves room for the
// terminator within the limit.
constexpr std::size_t kMaxHelpCommand = 2600;

// A command action is called by the CAD program: nothing may escape it.
template <class F>
int Guarded(F action) {
  try {
    return action();
  } catch (...) {
    return 1;
  }
}

}  // namespace

void AddCreoCommands(std::u16string_view messageFile, bool useOldMenu) {
  const std::u16string file(messageFile);
  if (useOldMenu) ProMenubarMenuAdd(kMenu, "KVVER18_2 Qui_Span_version182", "Windows", false, file.c_str());
  for (const CreoCommand& command : kCommands) {
    int id = 0;
    // The id filled in here ties the push button and the icon to this action.
    ProCmdActionAdd(command.actionName, command.action, 3, &CommandAccessAvailable, true, true, &id);
    ProMenubarmenuPushbuttonAdd(kMenu, command.button, command.labelKey, command.helpKey, nullptr, true, id,
                                file.c_str());
    ProCmdIconSet(id, command.icon);
  }
  if (!useOldMenu) ProRibbonDefinitionfileLoad(u"KV182ToolkitRibbonUI.rbn");
}

int CommandAccessAvailable() { return PRO_CMD_ACCESS_AVAILABLE; }

int OnStartHomedeck() {
  return Guarded([] { return LaunchHostApplication(HostApplication::GeometrySystem); });
}

int OnStartPrax() {
  return Guarded([] { return LaunchHostApplication(HostApplication::SimulationStudy); });
}

// The manager opens only when a current window shows a model; the action returns 0 either way.
int OnStartNamedSelection() {
  return Guarded([] {
    int window = 0;
    ProMdl model = nullptr;
    if (ProWindowCurrentGet(&window) == PRO_TK_NO_ERROR && ProWindowMdlGet(window, &model) == PRO_TK_NO_ERROR &&
        model)
      OpenNamedSelectionManager();
    return 0;
  });
}

int OnHelp() {
  return Guarded([] {
    const auto value = ReadRegistryString(kIntegrationKey, u"StartAppHelp", kMaxHelpValueBytes);
    if (!value) return 1;
    std::optional<std::u16string> command = ExpandEnvironmentString(*value);
    // The command is also refused when the expanded text names its program by a bare or relative
    // path, such as "help.exe /x".
    if (!command || command->size() >= kMaxHelpCommand || !StartsAbsoluteProgram(*command)) return 1;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // The application name is null, so the program is taken from the command line. CreateProcessW
    // may write into that buffer, hence the non-const data().
    if (!CreateProcessW(nullptr, command->data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr,
                        &startup, &started))
      return 1;
    // Not followed: the help runs on its own.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return 0;
  });
}
