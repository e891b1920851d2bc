// What each host setting may be set to on the tool's command line, and one
// line on what it does: the values the module gives a meaning to.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace session {

struct SettingRule {
  std::string name;
  // Integer settings take low to high; a text setting takes any UTF-8 text.
  bool text = false;
  int low = 0;
  int high = 1;
  // What it does; a long one in lines, parted by "\n".
  std::string meaning;
};

// One rule per setting, in the order the module reads them.
const std::vector<SettingRule>& SettingRules();
const SettingRule* FindSettingRule(const std::string& name);
// The allowed values in words: "0 or 1", "0, 1, 2 or 3", "0 to 15",
// "-2147483648 to 2147483647", "any UTF-8 text".
std::string AllowedValues(const SettingRule& rule);

// What each value of MixedBodyChoice keeps of a part that holds bodies of
// several kinds, as the module reads it: "0 none, 1 solid, 2 sheet, ...", in
// lines parted by "\n".
std::string MixedBodyChoices();

}  // namespace session
