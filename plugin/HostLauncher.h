// The two commands that start a host application on the CAD program's active
// model: the geometry system or a simulation study. The command line is the
// installer's start command (registry value StartAppKV2_64) followed by the
// launcher's switches and a script call that names this plug-in and the
// document. At most one such application runs at a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class HostApplication { GeometrySystem = 0, SimulationStudy = 1 };

// 0 when a host application was started, 1 when not.
int LaunchHostApplication(HostApplication application);

// The argument text after the start command; nullopt when the document name
// cannot be quoted safely (CommandLineText.h).
std::optional<std::u16string> BuildLaunchArguments(HostApplication application, std::u16string_view plugInName,
                                                   std::u16string_view document);
