/*
 * Hands the CAD program's start and end calls, arguments unchanged, to the application.
 */
#include "plugin/ToolkitEntries.h"

#include "plugin/CreoApplication.h"

extern "C" {

int user_initialize_plus(int argc, char* argv[], const char* version, const char* build) {
  return CreoApplicationStart(argc, argv, version, build);
}

void user_terminate_plus() { CreoApplicationEnd(); }

}  // extern "C"
