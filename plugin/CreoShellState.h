// What the module keeps inside the CAD program's process between its start
// entry, its commands and its end entry: the platform libraries it loaded,
// the plug-in object it registered with the host, the host connection, the
// process id it registered under, and the host application a launch command
// started last. Everything runs on the CAD program's main thread.
#pragma once

#include "host/HostConnection.h"
#include "host/IPmPlugIn.h"
#include "platform/ComPtr.h"
#include "platform/WinTypes.h"

struct CreoShellState {
  HMODULE corelink = nullptr;
  HMODULE xerces = nullptr;
  HMODULE xalanMessages = nullptr;
  HMODULE xalan = nullptr;
  HMODULE orvXml = nullptr;
  ComPtr<IPmPlugIn> registeredPlugIn;
  ComPtr<HostConnection> hostConnection;
  DWORD registeredProcessId = 0;  // the CAD program's id once registered, 0 otherwise
  HANDLE lastLaunched = nullptr;  // process handle of the last launched host application
};

CreoShellState& ShellState();
