// The TOOLKIT's window calls, answered from the session.
#include "creo/Windows.h"
#include "sim/creo/Session.h"

using sim::Injected;
using sim::Model;
using sim::Session;

ProError ProWindowCurrentGet(int* window) {
  if (ProError status = Injected(__func__)) return status;
  if (!window) return PRO_TK_BAD_INPUTS;
  // 0 from the session means no current window; *window is then left untouched.
  const int current = Session::Get().CurrentWindow();
  if (current == 0) return PRO_TK_E_NOT_FOUND;
  *window = current;
  return PRO_TK_NO_ERROR;
}

ProError ProWindowCurrentSet(int window) {
  if (ProError status = Injected(__func__)) return status;
  // Set and activate do the same thing here: a window the session refuses gives PRO_TK_BAD_INPUTS.
  return Session::Get().SetCurrentWindow(window) ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS;
}

ProError ProWindowActivate(int window) {
  if (ProError status = Injected(__func__)) return status;
  return Session::Get().SetCurrentWindow(window) ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS;
}

ProError ProWindowMdlGet(int window, ProMdl* mdl) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = nullptr;
  // A window the session does not know gives bad inputs; a known window without a model gives not
  // found.
  if (!mdl || !Session::Get().WindowModel(window, &model)) return PRO_TK_BAD_INPUTS;
  if (!model) return PRO_TK_E_NOT_FOUND;
  *mdl = model->Handle();
  return PRO_TK_NO_ERROR;
}

ProError ProObjectwindowCreate(const char16_t* name, int type, int* window) {
  if (ProError status = Injected(__func__)) return status;
  if (!name || !window) return PRO_TK_BAD_INPUTS;
  // The model is looked up by name and type; each successful call asks the session to open a
  // window on it and writes back the id it returns.
  Model* model = Session::Get().FindModel(name, type);
  if (!model) return PRO_TK_E_NOT_FOUND;
  *window = Session::Get().OpenWindow(model);
  return PRO_TK_NO_ERROR;
}
