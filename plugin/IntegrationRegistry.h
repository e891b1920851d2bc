// The platform's registry key of the CAD integration, where the host's
// installer leaves the command lines the module runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

inline constexpr std::u16string_view kIntegrationKey = u"SOFTWARE\\ORVEX, Inc.\\v182\\CADIntegration";

// A string value of a key under the runtime's root, read into a buffer of
// maxBytes bytes; nullopt when the key or the value is missing or the value
// does not fit. The key is closed again in every case.
std::optional<std::u16string> ReadRegistryString(std::u16string_view keyPath, std::u16string_view valueName,
                                                 unsigned maxBytes);
