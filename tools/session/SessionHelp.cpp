#include "tools/session/SessionHelp.h"

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/TextConversion.h"
#include "sim/host/SettingsValues.h"
#include "tools/session/SessionOptions.h"
#include "tools/session/SettingRules.h"
#include "tools/session/WordList.h"

namespace session {
namespace {

// The option as the usage text shows it: "-h, --help", "--model MODEL".
std::string Spelled(const CommandLineOption& option) {
  std::string spelled;
  if (!option.alias.empty()) spelled.append(option.alias).append(", ");
  spelled.append(option.name);
  if (!option.value.empty()) spelled.append(" ").append(option.value);
  return spelled;
}

// Lines of a text parted by "\n".
std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    if (end == text.size()) return lines;
    start = end + 1;
  }
}

// An entry of the help's tables: the first column, then the description's
// lines, each from the column `at` on; the first beside the first column
// when that leaves room, else under it.
std::string TableEntry(std::string first, std::string_view description, std::size_t at) {
  std::string entry;
  for (const std::string& line : LinesOf(description)) {
    if (first.size() + 1 > at) {
      entry += first + "\n";
      first.clear();
    }
    first.resize(at, ' ');
    entry += first + line + "\n";
    first.clear();
  }
  return entry;
}

}  // namespace

std::string SettingsHelp() {
  std::vector<std::string> defaults;
  const simhost::SettingsValues initial;
  simhost::SettingsValues::ForEach(initial, [&](const auto& field) {
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::u16string>) {
      defaults.push_back("\"" + platform::ToUtf8(field) + "\"");
    } else {
      defaults.push_back(std::to_string(field));
    }
  });
  std::string help = "settings (--set NAME=VALUE), with their defaults:\n";
  for (std::size_t i = 0; i < SettingRules().size(); ++i) {
    const SettingRule& rule = SettingRules()[i];
    help += TableEntry("  " + rule.name + "=" + defaults[i], rule.meaning + " (" + AllowedValues(rule) + ")", 32);
  }
  return help;
}

std::string Usage() {
  std::string usage =
      "usage: qxpe-session [OPTION]...\n"
      "Runs a whole transfer session on a model, as the host and the CAD program would, and writes\n"
      "the host's output.\n";
  std::vector<std::string> once;
  for (const CommandLineOption& option : CommandLineOptions()) {
    usage += TableEntry("  " + Spelled(option), option.help, 24);
    if (option.once) once.emplace_back(option.name);
  }
  return usage + WordList(once) + " are given once at most, and --doc or --active, not both.\n";
}

}  // namespace session
