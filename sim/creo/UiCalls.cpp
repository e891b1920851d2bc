// The TOOLKIT's interface calls: the session records what the module asks.
#include <algorithm>

#include "creo/Ui.h"
#include "sim/creo/Session.h"
#include "sim/creo/Text.h"

using sim::Injected;
using sim::Session;

namespace {

// A null pointer becomes an empty string, which keeps an omitted neighbour as "".
std::string Narrow(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace

ProError ProMessageDisplay(const char16_t* messageFile, const char* key, const char16_t* argument) {
  // As in every call here, an injected failure for the function's name is returned before the
  // arguments are checked.
  if (ProError status = Injected(__func__)) return status;
  if (!messageFile || !key) return PRO_TK_BAD_INPUTS;
  Session::Get().Messages().push_back(
      sim::MessageRecord{messageFile, key, std::u16string(sim::View(argument)), argument != nullptr});
  return PRO_TK_NO_ERROR;
}

ProError ProCmdActionAdd(const char* actionName, ProCmdAction action, int priority, ProCmdAccess access,
                         bool allowInNonActiveWindow, bool allowInAccessoryWindow, int* commandId) {
  if (ProError status = Injected(__func__)) return status;
  if (!actionName || !action || !commandId) return PRO_TK_BAD_INPUTS;
  auto& commands = Session::Get().Commands();
  // Command names are unique: a second add with the same name answers PRO_TK_E_FOUND and records
  // nothing.
  if (std::any_of(commands.begin(), commands.end(), [&](const auto& c) { return c.name == actionName; }))
    return PRO_TK_E_FOUND;
  sim::CommandRecord command;
  // Ids are 1, 2, 3 in order of addition; size plus one stays unique only while commands are never
  // removed.
  command.id = static_cast<int>(commands.size()) + 1;
  command.name = actionName;
  command.action = action;
  command.priority = priority;
  command.access = access;
  command.allowInNonActiveWindow = allowInNonActiveWindow;
  command.allowInAccessoryWindow = allowInAccessoryWindow;
  commands.push_back(command);
  *commandId = command.id;
  return PRO_TK_NO_ERROR;
}

ProError ProCmdIconSet(int commandId, const char* iconFile) {
  if (ProError status = Injected(__func__)) return status;
  // The command is looked up first, but a null icon file is reported as bad inputs before an
  // unknown id is reported as not found.
  sim::CommandRecord* command = Session::Get().FindCommand(commandId);
  if (!iconFile) return PRO_TK_BAD_INPUTS;
  if (!command) return PRO_TK_E_NOT_FOUND;
  command->icon = iconFile;
  return PRO_TK_NO_ERROR;
}

ProError ProMenubarMenuAdd(const char* menuName, const char* labelKey, const char* neighbour, bool addAfter,
                           const char16_t* messageFile) {
  if (ProError status = Injected(__func__)) return status;
  if (!menuName || !labelKey || !messageFile) return PRO_TK_BAD_INPUTS;
  auto& menus = Session::Get().Menus();
  // Menu names are unique in the same way as command names.
  if (std::any_of(menus.begin(), menus.end(), [&](const auto& m) { return m.name == menuName; }))
    return PRO_TK_E_FOUND;
  menus.push_back(sim::MenuRecord{menuName, labelKey, Narrow(neighbour), addAfter, messageFile});
  return PRO_TK_NO_ERROR;
}

ProError ProMenubarmenuPushbuttonAdd(const char* menuName, const char* buttonName, const char* labelKey,
                                     const char* helpKey, const char* neighbour, bool addAfter, int commandId,
                                     const char16_t* messageFile) {
  if (ProError status = Injected(__func__)) return status;
  // Only the neighbour may be null.
  if (!menuName || !buttonName || !labelKey || !helpKey || !messageFile) return PRO_TK_BAD_INPUTS;
  Session& session = Session::Get();
  const auto& menus = session.Menus();
  // A push button needs its menu and its command.
  if (std::none_of(menus.begin(), menus.end(), [&](const auto& m) { return m.name == menuName; }) ||
      !session.FindCommand(commandId))
    return PRO_TK_E_NOT_FOUND;
  // Button names are not checked for duplicates, so every successful call appends a record.
  session.PushButtons().push_back(sim::PushButtonRecord{menuName, buttonName, labelKey, helpKey, Narrow(neighbour),
                                                        addAfter, commandId, messageFile});
  return PRO_TK_NO_ERROR;
}

ProError ProRibbonDefinitionfileLoad(const char16_t* ribbonFile) {
  if (ProError status = Injected(__func__)) return status;
  if (!ribbonFile) return PRO_TK_BAD_INPUTS;
  // Loading the same file again appends it again.
  Session::Get().RibbonFiles().push_back(ribbonFile);
  return PRO_TK_NO_ERROR;
}

ProError ProNotificationSet(int type, ProNotificationFunction function) {
  if (ProError status = Injected(__func__)) return status;
  if (!function) return PRO_TK_BAD_INPUTS;
  // Setting the same type again replaces the earlier function.
  Session::Get().Notifications()[type] = function;
  return PRO_TK_NO_ERROR;
}

ProError ProNotificationUnset(int type) {
  if (ProError status = Injected(__func__)) return status;
  // erase returns the count removed, so unsetting a type that is not set answers
  // PRO_TK_E_NOT_FOUND.
  return Session::Get().Notifications().erase(type) ? PRO_TK_NO_ERROR : PRO_TK_E_NOT_FOUND;
}
