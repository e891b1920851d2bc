// The entries through which the CAD program starts and ends the module as a
// TOOLKIT application (looked up in the module's export table).
#pragma once

extern "C" {

// The CAD program's argument list and its version and build texts; 0 lets
// the application run, anything else refuses it.
int user_initialize_plus(int argc, char* argv[], const char* version, const char* build);
void user_terminate_plus();

}  // extern "C"

using UserInitializeFunction = int (*)(int, char*[], const char*, const char*);
using UserTerminateFunction = void (*)();
