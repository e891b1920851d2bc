/*
 * Converts the fixed message-file name into a 64-character wide buffer, then displays the key's
 * text with its argument.
 */
#include "plugin/CreoMessage.h"

#include "creo/Strings.h"
#include "creo/Ui.h"
#include "plugin/MessageKeys.h"

ProError ShowCreoMessage(const char* key, const char16_t* argument) {
  char16_t file[64];
  TkStringToWstring(file, sizeof file / sizeof file[0], keys::kMessageFile);
  return ProMessageDisplay(file, key, argument);
}
