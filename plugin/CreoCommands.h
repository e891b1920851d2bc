// The module's five commands in the CAD program: two host-application
// launchers, the named-selection manager, the host's help and the About box,
// each with a push button on the module's menu and an icon; the ribbon file
// places them unless the old menu bar is asked for.
#pragma once

#include <string_view>

// Adds the menu (with useOldMenu), the five commands with their push buttons
// and icons, and loads the ribbon file (without useOldMenu). The results of
// these calls are not looked at: a push button without its menu simply fails
// and the command stays reachable through the ribbon.
void AddCreoCommands(std::u16string_view messageFile, bool useOldMenu);

// Every command is available.
int CommandAccessAvailable();

// The command actions.
int OnStartHomedeck();
int OnStartPrax();
int OnStartNamedSelection();
int OnHelp();
int OnAbout();
