// What the module asked of the CAD program's interface, kept so that tests
// can see it: messages shown, commands, menus and push buttons added, icons
// set, ribbon files loaded, configuration options set.
#pragma once

#include <string>

#include "creo/Ui.h"

namespace sim {

struct MessageRecord {
  std::u16string file;
  std::string key;
  std::u16string argument;
  bool hasArgument = false;
};

struct CommandRecord {
  int id = 0;
  std::string name;
  ProCmdAction action = nullptr;
  int priority = 0;
  ProCmdAccess access = nullptr;
  bool allowInNonActiveWindow = false;
  bool allowInAccessoryWindow = false;
  std::string icon;
};

struct MenuRecord {
  std::string name;
  std::string labelKey;
  std::string neighbour;
  bool addAfter = false;
  std::u16string messageFile;
};

struct PushButtonRecord {
  std::string menu;
  std::string name;
  std::string labelKey;
  std::string helpKey;
  std::string neighbour;
  bool addAfter = false;
  int commandId = 0;
  std::u16string messageFile;
};

struct ConfigRecord {
  std::u16string option;
  std::u16string value;
};

}  // namespace sim
