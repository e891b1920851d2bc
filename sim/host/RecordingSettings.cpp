/*
 * Loads settings values from a stream and answers the getters from the values held. LoadFromStream
 * fills a copy of the current values in SettingsValues::ForEach order, reading text or int32 by
 * each field's type. It stops reading at the first value the stream cannot supply and logs what it
 * stored to Recording::loadedSettings.
 */
#include "sim/host/RecordingSettings.h"

#include <type_traits>

#include "sim/host/HostValues.h"
#include "sim/host/StreamReader.h"

namespace simhost {

HRESULT RecordingSettings::LoadFromStream(IStream* stream) {
  return Run("HostSettings::LoadFromStream", [&] {
    if (!stream) return E_POINTER;
    StreamReader reader(stream);
    SettingsValues read = values_;
    bool complete = true;
    SettingsValues::ForEach(read, [&](auto& value) {
      // Once a read fails, every later field is skipped, so no value is taken from a misaligned
      // position in the stream.
      if (!complete) return;
      if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::u16string>) {
        const auto text = reader.Text();
        complete = text.has_value();
        if (complete) value = *text;
      } else {
        const auto number = reader.Int32();
        complete = number.has_value();
        if (complete) value = *number;
      }
    });
    // The copy is stored even after a short read: fields read before the failure take their new
    // values, and the rest keep their previous ones.
    values_ = read;
    Rec().loadedSettings.push_back(values_);
    return complete ? S_OK : STG_E_READFAULT;
  });
}

HRESULT RecordingSettings::Get(std::string_view getter, std::int32_t value, LONG* out) {
  if (!out) return E_POINTER;
  return Run(std::string("HostSettings::").append(getter), [&] {
    *out = value;
    return S_OK;
  });
}

HRESULT RecordingSettings::Get(std::string_view getter, const std::u16string& value, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return Run(std::string("HostSettings::").append(getter), [&] { return ReturnText(value, out); });
}

}  // namespace simhost
