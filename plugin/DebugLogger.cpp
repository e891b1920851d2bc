/*
 * Writes the optional debug log. The constructor reads the enable variable once and appends a
 * header. Each write converts its text to UTF-8 and appends it, opening and closing the file every
 * time. Write and WriteLine differ only in the newline_ flag they set before Append. DebugLogPath
 * builds a per-process file name in the temporary folder.
 */
#include "plugin/DebugLogger.h"

#include <cstdio>
#include <string>

#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/TextConversion.h"
#include "plugin/ForwardingHelpers.h"

namespace {

constexpr std::string_view kRule = "_________________________________________________________\n";

// Appends bytes to the file at path; false when it cannot be opened.
bool AppendToFile(const std::u16string& path, std::string_view bytes) {
  std::FILE* file = platform::OpenForAppend(path);
  if (!file) return false;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return true;
}

}  // namespace

DebugLogger::DebugLogger(std::u16string_view path)
    : path_(path), enabled_(platform::GetEnv(kEnableVariable).has_value()) {
  if (!enabled_ || path_.empty()) return;
  SYSTEMTIME now{};
  LocalTime(&now);
  AppendToFile(path_, std::string(kRule) + DateLine(now));
}

void DebugLogger::Write(std::u16string_view text) {
  newline_ = false;
  Append(text);
}

void DebugLogger::WriteLine(std::u16string_view text) {
  newline_ = true;
  Append(text);
}

void DebugLogger::WriteInt(int value) { Write(platform::ToUtf16(std::to_string(value))); }

void DebugLogger::WriteDouble(double value) {
  char digits[512];
  // %f prints every integer digit, so a large value needs many characters; 512 leaves room for any
  // double.
  std::snprintf(digits, sizeof digits, "%f", value);
  Write(platform::ToUtf16(digits));
}

bool DebugLogger::IsUsable() const {
  if (!enabled_ || path_.empty()) return false;
  // Appending nothing still opens the file, so this check may create it.
  return AppendToFile(path_, {});
}

void DebugLogger::Append(std::u16string_view text) {
  if (!enabled_ || path_.empty()) return;
  std::string bytes = platform::ToUtf8(text);
  if (newline_) bytes += '\n';
  AppendToFile(path_, bytes);
}

std::string DebugLogger::DateLine(const SYSTEMTIME& time) {
  char line[96];
  std::snprintf(line, sizeof line, "Date=%d/%d/%d  Time=%d:%d:%d\n", time.wMonth, time.wDay, time.wYear,
                time.wHour, time.wMinute, time.wSecond);
  return line;
}

std::u16string DebugLogPath(std::u16string_view baseName) {
  std::u16string folder = platform::GetEnv(u"TEMP").value_or(u"");
  if (folder.empty()) {
    // Without TEMP the path would name the drive root or the working folder.
    OLECHAR buffer[1024];
    const DWORD length = GetTempPathW(1024, buffer);
    // A fitting path's length excludes the terminator. A result of 1024 or more is the size a
    // larger buffer would need.
    if (length == 0 || length >= 1024) return {};
    folder.assign(buffer, length);
    while (!folder.empty() && folder.back() == u'\\') folder.pop_back();
    if (folder.empty()) return {};
  }
  return folder + u"\\" + std::u16string(baseName) + platform::ToUtf16(std::to_string(GetCurrentProcessId())) + u".txt";
}
