/*
 * Releases the three strings an EXCEPINFO owns and resets every field to zero, ignoring a null
 * pointer.
 */
#include "platform/Dispatch.h"

#include "platform/Bstr.h"

void ClearExcepInfo(EXCEPINFO* info) {
  if (!info) return;
  SysFreeString(info->bstrSource);
  SysFreeString(info->bstrDescription);
  SysFreeString(info->bstrHelpFile);
  *info = EXCEPINFO{};
}
