// The platform's environment variables, set when the CAD program starts the
// module: the install root is found from the module's own location and the
// variables of the set-up table are put into the process environment, where
// the platform's libraries, the host's tools and every child process find them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WinTypes.h"
#include "plugin/ModuleSwitches.h"

// One variable of the set-up: its value template may hold %NAME% references;
// a forced entry is set even when the variable already has a value.
struct EnvironmentSetting {
  std::u16string name;
  std::u16string valueTemplate;
  bool forced = false;
};

// The set-up table in the order it is applied, with the install root as the
// value of TLX_ROOT182.
std::vector<EnvironmentSetting> EnvironmentSettings(std::u16string_view installRoot);

void SetupEnvironmentForModule(HMODULE module);
// The install root above the module's file; empty when none is found.
std::u16string GetInstallRootFromModule(HMODULE module);
// The module's file name, empty when it cannot be read (or does not fit in
// MAX_PATH characters).
std::u16string GetModuleFileNameWide(HMODULE module);
// The nearest folder above the module's file that holds a "commonfiles"
// folder and is not inside a "zunit" folder, without a trailing backslash.
// Empty when there is none: a drive or file-system root is never taken, so no
// library folder is ever derived from a place any user may write to.
std::u16string FindInstallRoot(std::u16string_view modulePath, const ModuleSwitches& switches);

// True when the variable is set to a non-empty value, which goes to value.
bool ReadEnvironmentVariable(std::u16string_view name, std::u16string* value);
// True when TLX_ROOT182 names an absolute folder ("X:\..." or rooted), which
// goes to root. A relative root would make every file under it depend on the
// working folder, where the user's models lie: it counts as no root.
bool ReadInstallRoot(std::u16string* root);
// The text with every %NAME% of a set variable replaced; nullopt when the
// expansion fails.
std::optional<std::u16string> ExpandEnvironmentString(std::u16string_view text);

// Applies the table, unless ORV_CONFIG_ENABLE has a value: an entry is set
// when the force switch is on, when it is forced, or when its variable is
// unset or empty. With no install root, TLX_ROOT182 keeps what it has and
// the entries built on it are set only when it has a value.
void SetupEnvironmentVariables(std::u16string_view installRoot);
void SetupEnvironmentVariables(std::u16string_view installRoot, const ModuleSwitches& switches);
