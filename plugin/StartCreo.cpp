// The controller interface of a plug-in object that the host created in its
// own process: it starts the CAD program without a window and waits until
// the new program's plug-in object is registered with the host.
#include <string>
#include <string_view>

#include "host/ClassIds.h"
#include "host/HostPlugInEntry.h"
#include "host/HostPlugInList.h"
#include "platform/BstrHolder.h"
#include "platform/Clock.h"
#include "platform/OsVersion.h"
#include "platform/Process.h"
#include "platform/TextConversion.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/CommandLineText.h"
#include "plugin/CorelinkObjects.h"
#include "plugin/EnvironmentSetup.h"
#include "plugin/IntegrationRegistry.h"
#include "plugin/InterfaceGuard.h"

namespace {

constexpr int kPolls = 400;
constexpr DWORD kPollInterval = 150;
constexpr unsigned kMaxProgIdBytes = 4096;
constexpr std::string_view kRegisteredName = "ProEngineer";

bool IsWindows8Or81() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExW(&version)) return false;
  return version.dwMajorVersion == 6 && (version.dwMinorVersion == 2 || version.dwMinorVersion == 3);
}

// The start command between quotes, the document between quotes, and the
// switches; nullopt when the document cannot be quoted safely.
std::optional<std::u16string> BuildStartCommandLine(std::u16string_view command, const OLECHAR* document) {
  std::u16string line(1, u'"');
  line += command;
  line += u'"';
  if (document) {
    if (!CanQuoteOnCommandLine(document)) return std::nullopt;
    line += u" \"";
    line += document;
    line += u"\"";
  }
  line += u" -KillProcessAtEnd";
  if (!IsWindows8Or81()) line += u" -g:no_graphics ";
  return line;
}

// One look at the host's plug-in registry: S_OK when an entry's name begins
// with "ProEngineer", S_FALSE when none does, or the failure of a call.
HRESULT FindRegisteredPlugIn(HostPluginRegistry* registry) {
  ComPtr<HostPlugInList> list;
  HRESULT hr = registry->GetPlugIns(list.Put());
  if (FAILED(hr)) return hr;
  LONG count = 0;
  hr = list->GetCount(&count);
  if (FAILED(hr)) return hr;
  for (LONG i = 1; i <= count; ++i) {
    ComPtr<HostPlugInEntry> entry;
    hr = list->GetItem(i, entry.Put());
    if (FAILED(hr)) return hr;
    BstrHolder name;
    hr = entry->GetName(name.Put());
    if (FAILED(hr)) return hr;
    if (platform::ToUtf8(name.View()).starts_with(kRegisteredName)) return S_OK;
  }
  return S_FALSE;
}

}  // namespace

HRESULT CQXPlugInObject::LaunchCAD(LONG) {
  return GuardInterfaceCall([&] { return StartCreo(0, nullptr); });
}

HRESULT CQXPlugInObject::CADControllerNoOp() { return S_OK; }

HRESULT CQXPlugInObject::CADControllerQuery(LONG* value) {
  if (value) *value = 0;
  return E_NOTIMPL;
}

HRESULT CQXPlugInObject::LaunchCADWithFile(BSTR document, LONG) {
  return GuardInterfaceCall([&] { return StartCreo(0, document); });
}

HRESULT CQXPlugInObject::CADControllerNotImpl(LONG) { return E_NOTIMPL; }

HRESULT CQXPlugInObject::StartCreo(int, const OLECHAR* document) {
  // The plug-in must be installed: its key with a ProgId value.
  const std::u16string plugInKey = std::u16string(kIntegrationKey) + u"\\PlugIns\\ProEngineer";
  std::u16string startCommand;
  if (!ReadEnvironmentVariable(u"PROE_START_CMD182", &startCommand)) return E_FAIL;
  // The expanded command is the one started: the process start does not
  // expand references itself.
  const std::optional<std::u16string> command = ExpandEnvironmentString(startCommand);
  if (!command || command->empty()) return E_FAIL;
  if (!ReadRegistryString(plugInKey, u"ProgId", kMaxProgIdBytes)) return E_FAIL;

  std::optional<std::u16string> commandLine = BuildStartCommandLine(*command, document);
  if (!commandLine) return E_FAIL;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, commandLine->data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                      &startup, &started))
    return E_FAIL;
  // The started program lives on its own.
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);

  ComPtr<HostPluginRegistry> registry;
  HRESULT hr = CreateCorelinkObject(registry.Put(), CLSID_HostPluginRegistry, nullptr, kCorelinkContext);
  if (FAILED(hr)) return hr;
  for (int poll = 0; poll < kPolls; ++poll) {
    hr = FindRegisteredPlugIn(registry.Get());
    if (FAILED(hr)) return hr;
    Sleep(kPollInterval);
    if (hr == S_OK) return S_OK;
  }
  return E_FAIL;
}
