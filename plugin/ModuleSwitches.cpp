#include "plugin/ModuleSwitches.h"

#include "platform/Environment.h"

ModuleSwitches ReadModuleSwitches() {
  ModuleSwitches switches;
  switches.debug = platform::GetEnv(u"ORV_CONFIG_DEBUG").has_value();
  switches.force = platform::GetEnv(u"ORV_CONFIG_FORCE").has_value();
  return switches;
}

namespace {
// Read while the module loads, before anything of it runs.
const ModuleSwitches loadedSwitches = ReadModuleSwitches();
}  // namespace

const ModuleSwitches& LoadedModuleSwitches() { return loadedSwitches; }
