// The TOOLKIT's session calls: configuration options, the simulation mode,
// the end of the application.
#include "creo/Session.h"
#include "sim/creo/Session.h"
#include "sim/creo/Text.h"

using sim::Injected;
using sim::Session;

ProError ProConfigoptGet(const char16_t* option, ProPath value) {
  if (ProError status = Injected(__func__)) return status;
  if (!option || !value) return PRO_TK_BAD_INPUTS;
  // The option name is matched by SameName, and an option never defined gives PRO_TK_E_NOT_FOUND.
  const auto current = Session::Get().ConfigOption(option);
  if (!current) return PRO_TK_E_NOT_FOUND;
  // A value that CopyText can't place in the PRO_PATH_SIZE buffer gives PRO_TK_BAD_INPUTS.
  return sim::CopyText(value, PRO_PATH_SIZE, *current) ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS;
}

ProError ProConfigoptSet(const char16_t* option, const char16_t* value) {
  if (ProError status = Injected(__func__)) return status;
  if (!option || !value) return PRO_TK_BAD_INPUTS;
  // Only defined options can be set, and each accepted set is added to the session's ConfigSets
  // log.
  return Session::Get().SetConfigOption(option, value) ? PRO_TK_NO_ERROR : PRO_TK_E_NOT_FOUND;
}

ProError ProMechanicaIsActive(bool* active) {
  if (ProError status = Injected(__func__)) return status;
  if (!active) return PRO_TK_BAD_INPUTS;
  *active = Session::Get().SimulationModeActive();
  return PRO_TK_NO_ERROR;
}

ProError TkApplicationEnd() {
  if (ProError status = Injected(__func__)) return status;
  // The end is counted even when no end function was set.
  Session::Get().EndApplication();
  return PRO_TK_NO_ERROR;
}
