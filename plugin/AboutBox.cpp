/*
 * Builds and shows the plug-in's About message. Three host message texts are joined with the
 * contents of a text file under the install root, a version line taken from that file's second
 * word, and the build date and time. Both file readers return nullopt when the install root or the
 * file yields nothing, and those parts are then left out or empty.
 */
#include "plugin/AboutBox.h"

#include <string_view>

#include "host/HostModel.h"
#include "platform/ComPtr.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/TextConversion.h"
#include "plugin/CorelinkObjects.h"
#include "plugin/CreoCommands.h"
#include "plugin/EnvironmentSetup.h"

namespace {

std::optional<std::string> ReadAboutFile() {
  std::u16string root;
  if (!ReadInstallRoot(&root)) return std::nullopt;
  return platform::ReadTextFile(root + u"\\commonfiles\\globalsettings\\install_help_about.txt");
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::optional<std::u16string> ReadAboutText() {
  const std::optional<std::string> file = ReadAboutFile();
  if (!file) return std::nullopt;
  std::string text;
  // Rejoins the file line by line with a newline after each, so a last line lacking one gains it:
  // "a\nb" becomes "a\nb\n"; carriage returns stay in place.
  std::string_view rest(*file);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    text += rest.substr(0, end);
    text += '\n';
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return platform::ToUtf16(text);
}

std::optional<std::u16string> ReadAboutVersion() {
  const std::optional<std::string> file = ReadAboutFile();
  if (!file) return std::nullopt;
  // The first word is skipped: a file starting "Release 10.0 notes" gives "Version 10.0"; a file
  // without a blank leaves just the prefix.
  std::string version = "Version ";
  std::size_t at = 0;
  while (at < file->size() && !IsBlank((*file)[at])) ++at;
  // The character right after the first blank belongs to the version, even
  // a second blank; then everything up to the next blank.
  if (++at < file->size()) version += (*file)[at++];
  while (at < file->size() && !IsBlank((*file)[at])) version += (*file)[at++];
  return platform::ToUtf16(version);
}

std::u16string BuildAboutText(std::u16string_view aboutMessage, std::u16string_view legal,
                              std::u16string_view legal2) {
  std::u16string text(aboutMessage);
  text += u"\n\n";
  text += legal;
  // An absent or empty about text adds no blank lines; legal2 and the version line follow either
  // way.
  if (const std::optional<std::u16string> about = ReadAboutText(); about && !about->empty()) {
    text += u"\n\n";
    text += *about;
  }
  text += u"\n";
  text += legal2;
  text += u"\n";
  text += ReadAboutVersion().value_or(u"");
  return text;
}

// Returns 0 once the box is shown and E_FAIL when the message service cannot be created or
// anything throws, so no exception leaves the handler.
int OnAbout() {
  try {
    ComPtr<HostModel> messages;
    if (FAILED(CreateMessageService(messages.Put()))) return E_FAIL;
    std::u16string text = BuildAboutText(MessageTextOf(messages.Get(), u"CREO_PARAMETRIC_ABOUT_MSG"),
                                         MessageTextOf(messages.Get(), u"PI_MENU_ABOUT_LEGAL"),
                                         MessageTextOf(messages.Get(), u"PI_MENU_ABOUT_LEGAL2"));
    // Appends the date and time this file was compiled, in parentheses.
    text += platform::ToUtf16(std::string(" (") + __DATE__ + " " + __TIME__ + ")");
    const std::u16string title = MessageTextOf(messages.Get(), u"PI_MENU_ABOUT_PLUGIN");
    MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_TASKMODAL | MB_ICONINFORMATION);
    return 0;
  } catch (...) {
    return E_FAIL;
  }
}
