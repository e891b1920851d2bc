/*
 * Error, warning and progress events go first to the observer, as UTF-16 text, then on to the
 * recording connection, whose result is returned; every other event goes straight to the
 * recording.
 */
#include "tools/session/ObservedConnection.h"

#include "platform/Bstr.h"

namespace session {

HRESULT ObservedConnection::OnError(BSTR text) {
  observer_.OnError(std::u16string(platform::BstrView(text)));
  // The module gets the recording's result; the observer returns nothing to it.
  return recording_->OnError(text);
}

HRESULT ObservedConnection::OnWarning(BSTR text) {
  observer_.OnWarning(std::u16string(platform::BstrView(text)));
  return recording_->OnWarning(text);
}

HRESULT ObservedConnection::OnProgress(ULONG total, ULONG phase, BSTR text) {
  observer_.OnProgress(total, phase, std::u16string(platform::BstrView(text)));
  return recording_->OnProgress(total, phase, text);
}

}  // namespace session
