// The tool's help: the usage text and the settings' table, made from the
// parser's table of options and the settings' rules, so that the help
// describes every option and every setting the tool takes.
#pragma once

#include <string>

namespace session {

// What the tool does and every option, each with what it does.
std::string Usage();

// One entry per setting: its name, default, what it does and the values it
// takes.
std::string SettingsHelp();

}  // namespace session
