/*
 * Maps Windows-shaped paths to POSIX paths and back around one drive-root folder, which is chosen
 * on first use under a mutex and then reused. ToPosixPath turns a leading drive letter into an
 * upper-case folder under the root and every backslash into a slash. ToWindowsPath reverses this
 * only for paths inside the root and turns every other slash into a backslash.
 */
#include "platform/PathMapping.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <mutex>

#include "platform/TextConversion.h"

namespace {

std::mutex mutex;
std::string driveRoot;  // empty: not chosen yet

std::string DefaultRoot() {
  if (const char* env = std::getenv("QX_DRIVE_ROOT"); env && *env) return env;
  const char* tmp = std::getenv("TMPDIR");
  // With no variables set and uid 1000, this gives "/tmp/qx-drives-1000".
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/qx-drives-" + std::to_string(::getuid());
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

namespace platform {

void SetDriveRoot(const std::string& posixFolder) {
  std::lock_guard lock(mutex);
  // Trailing slashes are trimmed below, but never the first character, so "/" stays "/".
  driveRoot = posixFolder;
  while (driveRoot.size() > 1 && driveRoot.back() == '/') driveRoot.pop_back();
}

std::string DriveRoot() {
  std::lock_guard lock(mutex);
  if (driveRoot.empty()) driveRoot = DefaultRoot();
  return driveRoot;
}

std::string ToPosixPath(std::string_view path) {
  std::string out;
  std::string_view rest = path;
  if (rest.size() >= 2 && IsDriveLetter(rest[0]) && rest[1] == ':') {
    out = DriveRoot() + "/" + static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
    rest.remove_prefix(2);
    // A drive-relative "C:a" gets a slash inserted and becomes <root>/C/a; in "C:\a" the loop
    // below turns the backslash.
    if (!rest.empty() && rest[0] != '\\' && rest[0] != '/') out += '/';
  }
  for (char c : rest) out += c == '\\' ? '/' : c;
  return out;
}

std::string ToPosixPath(std::u16string_view path) { return ToPosixPath(std::string_view(ToUtf8(path))); }

std::u16string ToWindowsPath(std::string_view posixPath) {
  const std::string root = DriveRoot() + "/";
  std::string out;
  std::string_view rest = posixPath;
  if (rest.size() > root.size() && rest.substr(0, root.size()) == root && IsDriveLetter(rest[root.size()]) &&
      (rest.size() == root.size() + 1 || rest[root.size() + 1] == '/')) {
    out = std::string(1, rest[root.size()]) + ":";
    rest.remove_prefix(root.size() + 1);
    if (rest.empty()) out += '\\';
  }
  for (char c : rest) out += c == '/' ? '\\' : c;
  return ToUtf16(out);
}

bool IsAbsoluteWindowsPath(std::u16string_view path) {
  // The < 128 test runs before narrowing to char, so a unit such as 0x141 cannot truncate to 'A'
  // and pass as a drive letter.
  if (path.size() >= 3 && path[0] < 128 && IsDriveLetter(static_cast<char>(path[0])) && path[1] == u':' &&
      (path[2] == u'\\' || path[2] == u'/'))
    return true;
  return !path.empty() && (path[0] == u'\\' || path[0] == u'/');
}

}  // namespace platform
