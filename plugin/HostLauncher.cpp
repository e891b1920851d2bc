#include "plugin/HostLauncher.h"

#include <string>

#include "platform/BstrHolder.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/TextConversion.h"
#include "plugin/CommandLineText.h"
#include "plugin/CorelinkObjects.h"
#include "plugin/CreoShellState.h"
#include "plugin/EnvironmentSetup.h"
#include "plugin/IntegrationRegistry.h"

namespace {

// Sizes with the terminator: the registry value in bytes, the expanded start
// command, the argument text and the whole command line in characters. A
// longer text is refused, never cut.
constexpr unsigned kMaxValueBytes = 520;
constexpr std::size_t kMaxCommand = 260;
constexpr std::size_t kMaxArguments = 520;
constexpr std::size_t kMaxCommandLine = 1040;

constexpr std::u16string_view kQuote = u"\"";
constexpr std::u16string_view kEscapedQuote = u"\\\\\\\"";  // three backslashes and a quote

// Whether the application started last still runs; an ended one (or a handle
// that no longer answers) is let go, so the next launch starts anew.
bool LastLaunchedStillRuns() {
  HANDLE& last = ShellState().lastLaunched;
  if (!last) return false;
  DWORD exitCode = 0;
  if (GetExitCodeProcess(last, &exitCode) && exitCode == STILL_ACTIVE) return true;
  CloseHandle(last);
  last = nullptr;
  return false;
}

void ShowStillRunning(HostModel* messages) {
  const std::u16string text = MessageTextOf(messages, u"PI_MENU_START_APP_RUNNING");
  const std::u16string title = MessageTextOf(messages, u"PI_MENU_START_APP_RUNNING_TITLE");
  MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_TASKMODAL | MB_ICONINFORMATION);
}

}  // namespace

std::optional<std::u16string> BuildLaunchArguments(HostApplication application, std::u16string_view plugInName,
                                                   std::u16string_view document) {
  if (!CanQuoteOnCommandLine(document)) return std::nullopt;
  const bool study = application == HostApplication::SimulationStudy;
  std::u16string text = study ? u" -wPraxHTML -cPraxUI -I" : u" -I";
  text += u" ";
  text += kQuote;
  text += study ? u"-EStudy.LaunchOMXFromCAD(PlugInName=" : u"-EContourix.CreateGeometrySystemWithActiveCAD(PlugInName=";
  text += kEscapedQuote;
  text += plugInName;
  text += kEscapedQuote;
  text += u",FilePath=r";
  text += kEscapedQuote;
  text += document;
  text += kEscapedQuote;
  text += u")";
  text += kQuote;
  return text;
}

int LaunchHostApplication(HostApplication application) {
  CreoShellState& state = ShellState();
  if (!state.registeredPlugIn) return 1;
  BstrHolder document;
  if (FAILED(state.registeredPlugIn->ActiveDocument(document.Put()))) return 1;
  const std::u16string plugInName = u"ProEngineer[" + platform::ToUtf16(std::to_string(state.registeredProcessId)) + u"]";

  if (LastLaunchedStillRuns()) {
    ComPtr<HostModel> messages;
    if (SUCCEEDED(CreateMessageService(messages.Put()))) {
      ShowStillRunning(messages.Get());
      return 1;
    }
  }

  const std::optional<std::u16string> value = ReadRegistryString(kIntegrationKey, u"StartAppKV2_64", kMaxValueBytes);
  if (!value) return 1;
  const std::optional<std::u16string> command = ExpandEnvironmentString(*value);
  if (!command || command->size() >= kMaxCommand || !StartsAbsoluteProgram(*command)) return 1;
  const std::optional<std::u16string> arguments = BuildLaunchArguments(application, plugInName, document.View());
  if (!arguments || arguments->size() >= kMaxArguments) return 1;
  std::u16string commandLine = *command + *arguments;
  if (commandLine.size() >= kMaxCommandLine) return 1;

  // Started without a shell: the command line is split into arguments by the
  // system's rules and nothing in it is interpreted.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                      &startup, &started))
    return 1;
  CloseHandle(started.hThread);
  if (state.lastLaunched) CloseHandle(state.lastLaunched);
  state.lastLaunched = started.hProcess;
  return 0;
}
