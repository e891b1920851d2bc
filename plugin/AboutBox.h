// The About command: a message box with the host's texts, the platform's
// version and the installer's about text, both from the about file
// "\commonfiles\globalsettings\install_help_about.txt" under TLX_ROOT182.
#pragma once

#include <optional>
#include <string>

// Every line of the about file, each followed by "\n"; nullopt when the file
// cannot be read.
std::optional<std::u16string> ReadAboutText();
// "Version " and the word after the file's first blank; nullopt when the
// file cannot be read.
std::optional<std::u16string> ReadAboutVersion();
// The box text, without the build stamp.
std::u16string BuildAboutText(std::u16string_view aboutMessage, std::u16string_view legal,
                              std::u16string_view legal2);
