// The two process-wide switches read once when the module is loaded: whether
// ORV_CONFIG_DEBUG and ORV_CONFIG_FORCE are present in the environment (their
// values do not matter).
#pragma once

struct ModuleSwitches {
  bool debug = false;  // ORV_CONFIG_DEBUG: trace the environment set-up
  bool force = false;  // ORV_CONFIG_FORCE: the set-up overwrites every variable
};

// Reads the switches from the environment as it is now.
ModuleSwitches ReadModuleSwitches();
// The switches as read at load.
const ModuleSwitches& LoadedModuleSwitches();
