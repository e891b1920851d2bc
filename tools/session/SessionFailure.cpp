#include "tools/session/SessionFailure.h"

#include <cstdio>
#include <vector>

#include "platform/TextConversion.h"
#include "sim/common/MemoryShortage.h"
#include "sim/host/MessageTexts.h"
#include "tools/session/NoBodyReason.h"

namespace session {
namespace {

std::string Hex(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned int>(hr));
  return text;
}

// The module's errors, except that no body was sent: that one is a
// consequence when an error came before it, and told apart when it is alone.
std::vector<std::u16string> ErrorsBesides(const simhost::Recording& recording, std::u16string_view noBody) {
  std::vector<std::u16string> errors;
  for (const simhost::EventRecord& event : recording.events)
    if (event.type == simhost::EventRecord::Type::Error && event.text != noBody) errors.push_back(event.text);
  return errors;
}

bool Received(const simhost::Recording& recording, std::u16string_view text) {
  for (const simhost::EventRecord& event : recording.events)
    if (event.type == simhost::EventRecord::Type::Error && event.text == text) return true;
  return false;
}

std::string FirstOf(const std::vector<std::u16string>& errors) {
  std::string text = platform::ToUtf8(errors.front());
  if (errors.size() > 1) text += " (the first of " + std::to_string(errors.size()) + " errors)";
  return text;
}

// What the transfer's result and the host's records say.
std::string Described(HRESULT hr, const simhost::Recording& recording, const simhost::SettingsValues& settings) {
  const std::u16string_view noBody = simhost::MessageText(u"PI_ERR_NO_VAL_BOD").value_or(u"");
  const std::vector<std::u16string> errors = ErrorsBesides(recording, noBody);
  if (SUCCEEDED(hr)) return errors.empty() ? std::string() : "the transfer ended with errors: " + FirstOf(errors);
  if (!recording.saveError.empty()) return "the host could not save its model: " + recording.saveError;
  if (!errors.empty()) return "the transfer failed: " + FirstOf(errors);
  if (Received(recording, noBody)) {
    const std::string why = NoBodyReason(settings);
    return "no body was transferred" + (why.empty() ? std::string() : ": " + why);
  }
  return "the transfer failed (HRESULT " + Hex(hr) + ")";
}

}  // namespace

std::string DescribeFailure(HRESULT hr, const simhost::Recording& recording, const SessionOptions& options) {
  std::string failure = Described(hr, recording, options.settings);
  if (failure.empty()) return failure;
  // Asked after the host's records were read, since looking for why no
  // body was sent may meet the lack of memory too.
  if (hr == E_OUTOFMEMORY || simcommon::MemoryRanShort()) return "out of memory while transferring the model: " + options.model;
  return failure;
}

}  // namespace session
