/*
 * Checks texts before they are quoted on a command line, and finds the program a command line
 * starts so that only commands naming an absolute path are run.
 */
#include "plugin/CommandLineText.h"

#include "platform/PathMapping.h"

namespace {

// C0 controls, DEL, and the C1 range 0x80 to 0x9F.
bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

bool CanQuoteOnCommandLine(std::u16string_view text) {
  if (text.ends_with(u'\\')) return false;
  for (const char16_t c : text)
    if (c == u'"' || IsControl(c)) return false;
  return true;
}

std::u16string_view CommandLineProgram(std::u16string_view commandLine) {
  std::size_t start = 0;
  while (start < commandLine.size() && IsBlank(commandLine[start])) ++start;
  std::u16string_view rest = commandLine.substr(start);
  // Without a closing quote, find gives npos and the whole rest after the opening quote is taken.
  if (rest.starts_with(u'"')) return rest.substr(1, rest.find(u'"', 1) - 1);
  std::size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  return rest.substr(0, end);
}

bool StartsAbsoluteProgram(std::u16string_view commandLine) {
  return platform::IsAbsoluteWindowsPath(CommandLineProgram(commandLine));
}
