/*
 * Sets the environment the platform libraries expect. The install root is found by walking up from
 * the module's own path. A fixed table then lists each variable with a value template, most of
 * them referring to %TLX_ROOT182%. The table's order matters: the root comes first, so later
 * templates expand against the value just written. A variable already set is kept unless the
 * switches force all entries or the entry itself is forced, as PATH is.
 */
#include "plugin/EnvironmentSetup.h"

#include <exception>
#include <iostream>

#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/Module.h"
#include "platform/PathMapping.h"
#include "platform/TextConversion.h"

namespace {

constexpr DWORD kMaxPath = 260;
constexpr std::u16string_view kRootVariable = u"TLX_ROOT182";
constexpr std::u16string_view kRootReference = u"%TLX_ROOT182%";

// The trace of the set-up goes to the standard output, as UTF-8.
void Trace(std::u16string_view a, std::u16string_view b = {}, std::u16string_view c = {}) {
  std::cout << platform::ToUtf8(a) << platform::ToUtf8(b) << platform::ToUtf8(c) << std::endl;
}

// Cuts the path at its last backslash; false when there is none.
bool CutAtLastBackslash(std::u16string& path) {
  const std::size_t at = path.rfind(u'\\');
  if (at == std::u16string::npos) return false;
  path.resize(at);
  return true;
}

// A drive ("C:"), the top of a rooted path (""), or a server ("\\srv").
bool IsFileSystemRoot(std::u16string_view path) {
  // For example, "C:" (two characters, colon second) is a drive, and \\srv with no further
  // backslash is a server.
  if (path.empty()) return true;
  if (path.size() == 2 && path[1] == u':') return true;
  return path.starts_with(u"\\\\") && path.find(u'\\', 2) == std::u16string_view::npos;
}

void Apply(const EnvironmentSetting& entry, const ModuleSwitches& switches) {
  // The install root is a path found on disk, not a template: a "%" in a
  // folder name is not a reference.
  const std::optional<std::u16string> value =
      entry.name == kRootVariable ? entry.valueTemplate : ExpandEnvironmentString(entry.valueTemplate);
  if (!value) {
    // An empty value would wipe the variable (for PATH, every later library
    // load and child process); keep what is there.
    if (switches.debug) Trace(entry.name, u" ignoring, value cannot be expanded");
    return;
  }
  if (switches.debug) Trace(entry.name, u" setting to ", *value);
  SetEnvironmentVariableW(entry.name.c_str(), value->c_str());
  // Sets both the process environment and the C runtime's copy, so readers through either see the
  // value.
  _wputenv_s(entry.name.c_str(), value->c_str());
}

}  // namespace

std::vector<EnvironmentSetting> EnvironmentSettings(std::u16string_view installRoot) {
  // PATH is forced and ends with %PATH%, so the new folders go in front of the old value.
  return {
      {std::u16string(kRootVariable), std::u16string(installRoot), false},
      {u"ORVEX_SYSDIR", u"winx64", false},
      {u"ORVEX_SYSDIR32", u"intel", false},
      {u"ORVEX182_DIR", u"%TLX_ROOT182%\\ORVEX", false},
      {u"TLX_LOCALE182", u"en-us", false},
      {u"CADRZ_DOCDIR182", u"%TLX_ROOT182%\\CommonFiles\\help\\en-us\\docdeck", false},
      {u"CADRZ_LIBDIR182", u"%TLX_ROOT182%\\CommonFiles\\Language\\en-us", false},
      {u"KMP_WARNINGS", u"0", false},
      {u"P_SCHEMA", u"%TLX_ROOT182%\\ZUNIT\\CADIntegration\\Parasolid\\PSchema", false},
      {u"PATH",
       u"%TLX_ROOT182%\\Framework\\bin\\Win64;%TLX_ROOT182%\\tp\\IntelCompiler\\2015.0.179\\winx64;"
       u"%TLX_ROOT182%\\tp\\IntelMKL\\2017.2.187\\winx64;%PATH%",
       true},
  };
}

void SetupEnvironmentForModule(HMODULE module) { SetupEnvironmentVariables(GetInstallRootFromModule(module)); }

std::u16string GetInstallRootFromModule(HMODULE module) {
  return FindInstallRoot(GetModuleFileNameWide(module), LoadedModuleSwitches());
}

std::u16string GetModuleFileNameWide(HMODULE module) {
  WCHAR buffer[kMaxPath];
  const DWORD n = GetModuleFileNameW(module, buffer, kMaxPath);
  // A return equal to the buffer size means the path was cut. An empty result leaves the install
  // root empty.
  if (n == 0 || n >= kMaxPath) return {};
  return std::u16string(buffer, n);
}

std::u16string FindInstallRoot(std::u16string_view modulePath, const ModuleSwitches& switches) {
  if (switches.debug) Trace(u"Module path: ", modulePath);
  std::u16string path(modulePath);
  std::u16string root;
  bool cut = CutAtLastBackslash(path);
  // For example, from C:\Apps\KV\bin\m.dll, C:\Apps\KV\bin is tried first, then C:\Apps\KV, which
  // has commonfiles and becomes the root. A drive or server itself is never checked.
  while (cut && !IsFileSystemRoot(path)) {
    // The zunit test is case-sensitive and looks at the whole path, not only the last folder.
    if (platform::IsDirectory(path + u"\\commonfiles") && path.find(u"zunit") == std::u16string::npos) {
      root = path;
      break;
    }
    cut = CutAtLastBackslash(path);
  }
  if (switches.debug) Trace(u"TLX_ROOT182 path: ", root);
  return root;
}

bool ReadEnvironmentVariable(std::u16string_view name, std::u16string* value) {
  const std::u16string key(name);
  std::u16string buffer(kMaxPath + 1, u'\0');
  DWORD n = GetEnvironmentVariableW(key.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  // With a buffer too small, the call returns the size needed including the terminator; otherwise
  // it returns the length without it. A 261-character value needs 262 and takes the second read.
  if (n > buffer.size()) {
    // Too long for the first buffer: n is the size needed.
    buffer.assign(n, u'\0');
    n = GetEnvironmentVariableW(key.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n >= buffer.size()) return false;  // it grew meanwhile
  }
  // An empty value reads as unset.
  if (n == 0) return false;
  buffer.resize(n);
  if (value) *value = std::move(buffer);
  return true;
}

bool ReadInstallRoot(std::u16string* root) {
  std::u16string value;
  if (!ReadEnvironmentVariable(kRootVariable, &value) || !platform::IsAbsoluteWindowsPath(value)) return false;
  if (root) *root = std::move(value);
  return true;
}

std::optional<std::u16string> ExpandEnvironmentString(std::u16string_view text) {
  const std::u16string source(text);
  std::u16string buffer(kMaxPath + 1, u'\0');
  DWORD n = ExpandEnvironmentStringsW(source.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  if (n > buffer.size()) {
    buffer.assign(n, u'\0');
    n = ExpandEnvironmentStringsW(source.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  }
  // 0 is a failure, and a size still too large means the text grew between the calls. References
  // to unset variables stay as written.
  if (n == 0 || n > buffer.size()) return std::nullopt;
  // Root C:\KV and "%TLX_ROOT182%\ORVEX" give n 12, so the result is the 11 characters
  // C:\KV\ORVEX.
  buffer.resize(n - 1);  // n counts the terminator
  return buffer;
}

void SetupEnvironmentVariables(std::u16string_view installRoot) {
  SetupEnvironmentVariables(installRoot, LoadedModuleSwitches());
}

void SetupEnvironmentVariables(std::u16string_view installRoot, const ModuleSwitches& switches) {
  try {
    // An installation that provides the variables itself says so here.
    if (ReadEnvironmentVariable(u"ORV_CONFIG_ENABLE", nullptr)) return;
    for (const EnvironmentSetting& entry : EnvironmentSettings(installRoot)) {
      const bool isRoot = entry.name == kRootVariable;
      const bool needsRoot = entry.valueTemplate.find(kRootReference) != std::u16string::npos;
      // The root test reads the environment as it is now, so it sees a root written earlier in
      // this loop or set before.
      if ((isRoot && installRoot.empty()) || (needsRoot && !ReadEnvironmentVariable(kRootVariable, nullptr))) {
        if (switches.debug) Trace(entry.name, u" ignoring, no install root");
        continue;
      }
      std::u16string current;
      // current is read only for the trace.
      if (switches.force || entry.forced || !ReadEnvironmentVariable(entry.name, &current)) {
        Apply(entry, switches);
      } else if (switches.debug) {
        Trace(entry.name, u" ignoring, already set to ", current);
      }
    }
  } catch (const std::exception& e) {
    // Entries applied before the exception stay set; nothing is rolled back.
    std::cout << "SetupEnvironmentVariables failed: " << e.what() << std::endl;
  }
}
