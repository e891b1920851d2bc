// The module as a TOOLKIT application of the CAD program: its start entry
// sets up the platform's environment, loads the platform's libraries,
// registers the one plug-in object of this session with the host under
// "ProEngineer" and adds the module's commands; its end entry disconnects.
#pragma once

#include "platform/WinTypes.h"

// 0 to go on, 1 to refuse the application.
int CreoApplicationStart(int argc, char* argv[], const char* version, const char* build);
void CreoApplicationEnd();

// Creates the plug-in object, connects it to the host and hands it the
// connection; killAtEnd: the CAD program was started with "-KillProcessAtEnd".
HRESULT ConnectToHost(int killAtEnd);
// Disconnects from the host and tells its plug-in registry that this process
// is gone; always 0.
HRESULT DisconnectFromHost();
