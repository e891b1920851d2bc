// The CAD program's interface: messages, commands, menus, the ribbon and
// notifications. Message keys, command, menu and icon names are narrow texts.
#pragma once

#include "creo/Handles.h"

// Shows the message of the key from the message file; keys ending in "%0w"
// take one wide argument.
ProError ProMessageDisplay(const char16_t* messageFile, const char* key, const char16_t* argument = nullptr);

// Command access.
constexpr int PRO_CMD_ACCESS_UNAVAILABLE = 0;
constexpr int PRO_CMD_ACCESS_INVISIBLE = 1;
constexpr int PRO_CMD_ACCESS_DISABLED = 2;
constexpr int PRO_CMD_ACCESS_AVAILABLE = 3;

using ProCmdAction = int (*)();
using ProCmdAccess = int (*)();

ProError ProCmdActionAdd(const char* actionName, ProCmdAction action, int priority, ProCmdAccess access,
                         bool allowInNonActiveWindow, bool allowInAccessoryWindow, int* commandId);
ProError ProCmdIconSet(int commandId, const char* iconFile);
// A menu of the menu bar, placed before (or after) the neighbour menu.
ProError ProMenubarMenuAdd(const char* menuName, const char* labelKey, const char* neighbour, bool addAfter,
                           const char16_t* messageFile);
ProError ProMenubarmenuPushbuttonAdd(const char* menuName, const char* buttonName, const char* labelKey,
                                     const char* helpKey, const char* neighbour, bool addAfter, int commandId,
                                     const char16_t* messageFile);
ProError ProRibbonDefinitionfileLoad(const char16_t* ribbonFile);

// Notifications: the CAD program calls the function registered for a
// notification type with the model concerned (possibly null), its type and
// its name.
using ProNotificationFunction = ProError (*)(ProMdl mdl, int mdlType, const char16_t* mdlName);
ProError ProNotificationSet(int type, ProNotificationFunction function);
ProError ProNotificationUnset(int type);
