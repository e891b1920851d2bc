/*
 * Holds the module's start and end entries for the CAD program, and its host link. The start entry
 * runs in a fixed order: environment variables, the platform libraries, the XML DOM and the
 * runtime, then the host connection. Commands are added only after that connection, and any
 * failure or exception returns 1. ConnectToHost and DisconnectFromHost keep the registered
 * plug-in, the connection and the process id in the shared shell state. The end entry clears that
 * state before the runtime is uninitialized.
 */
#include "plugin/CreoApplication.h"

#include <cstring>
#include <string>

#include "creo/Toolkit.h"
#include "host/ClassIds.h"
#include "model/CPENSHelper2.h"
#include "model/SubassemblyPartMap.h"
#include "platform/BstrHolder.h"
#include "platform/ComRuntime.h"
#include "platform/Environment.h"
#include "platform/OrvXML.h"
#include "platform/Process.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/ComModule.h"
#include "plugin/CorelinkObjects.h"
#include "plugin/CreoCommands.h"
#include "plugin/CreoShellState.h"
#include "plugin/EnvironmentSetup.h"
#include "plugin/RuntimeLibraries.h"

namespace {

constexpr char kMessageFile[] = "KV182MSF.txt";

// A substring match, so any argument containing the text counts; a null argv gives false.
bool HasKillProcessAtEnd(int argc, char* argv[]) {
  for (int i = 0; i < argc; ++i)
    if (argv && argv[i] && std::strstr(argv[i], "-KillProcessAtEnd")) return true;
  return false;
}

// Only the exact value 1 selects the old menu; an unset or other value keeps the ribbon.
bool UseOldMenu() { return platform::GetEnv(u"ORV_CREO_USE_OLD_MENU") == u"1"; }

}  // namespace

int CreoApplicationStart(int argc, char* argv[], const char*, const char*) {
  try {
    SetupEnvironmentForModule(ThisModule());
    if (FAILED(EnsureCorelink())) return 1;
    if (FAILED(EnsureXmlLibraries())) return 1;
    Orv::XML::OrvXMLDOMImplementationItf::InitializeDOMImplementation();
    OrvCoInitialize(nullptr);
    const int killAtEnd = HasKillProcessAtEnd(argc, argv) ? 1 : 0;
    char16_t messageFile[PRO_NAME_SIZE] = {};
    TkStringToWstring(messageFile, PRO_NAME_SIZE, kMessageFile);
    // On failure no commands are added, and the start returns 1.
    if (FAILED(ConnectToHost(killAtEnd))) return 1;
    AddCreoCommands(messageFile, UseOldMenu());
    return 0;
  } catch (...) {
    return 1;
  }
}

void CreoApplicationEnd() {
  try {
    DisconnectFromHost();
    ReleaseNamedSelectionHelper();
    // The host parts it holds must go before the runtime does.
    SubassemblyParts().clear();
    OrvCoUninitialize();
  } catch (...) {
  }
}

HRESULT ConnectToHost(int killAtEnd) {
  CreoShellState& state = ShellState();
  ComPtr<CQXPlugInObject> object;
  HRESULT hr = CQXPlugInObject::Create(&object);
  if (FAILED(hr)) return hr;
  hr = object->QueryInterface(IID_IPmPlugIn, state.registeredPlugIn.PutVoid());
  if (FAILED(hr)) return hr;
  object->SetKillProcessAtEnd(killAtEnd);
  ComPtr<HostConnection> connection;
  hr = CreateCorelinkObject2(connection.Put(), CLSID_HostConnection, nullptr, kCorelinkContext);
  // Without a connection object, the plug-in already put in the state is dropped, so the end entry
  // has nothing to release.
  if (FAILED(hr)) {
    state.registeredPlugIn = nullptr;
    return hr;
  }
  state.hostConnection = connection;
  hr = connection->Connect(state.registeredPlugIn.Get(), BstrHolder(u"ProEngineer").Get());
  // The process id is kept only for a successful connect, and the end entry releases exactly this
  // id.
  if (SUCCEEDED(hr)) state.registeredProcessId = GetCurrentProcessId();
  object->SetHostConnection(connection);
  if (FAILED(hr)) {
    // A link the host refused is not kept: the end entry would otherwise
    // disconnect it and report a process that never registered.
    state.registeredPlugIn = nullptr;
    state.hostConnection = nullptr;
    return hr;
  }
  return S_OK;
}

HRESULT DisconnectFromHost() {
  CreoShellState& state = ShellState();
  // Only a held connection leads to a release. Its process id is reset even when the registry
  // cannot be created.
  if (state.hostConnection) {
    state.hostConnection->Disconnect();
    state.hostConnection = nullptr;
    ComPtr<HostPluginRegistry> registry;
    if (SUCCEEDED(CreateCorelinkObject(registry.Put(), CLSID_HostPluginRegistry, nullptr, kCorelinkContext)))
      registry->ReleaseProcess(state.registeredProcessId);
    state.registeredProcessId = 0;
  }
  state.registeredPlugIn = nullptr;
  return S_OK;
}
