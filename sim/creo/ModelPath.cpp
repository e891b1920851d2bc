/*
 * Splits a path into folder, name, extension and an optional numeric version. The extension,
 * compared by SameName, gives the model type or marks a STEP file.
 */
#include "sim/creo/ModelPath.h"

#include "creo/Models.h"
#include "platform/TextConversion.h"
#include "sim/creo/Text.h"

namespace sim {
namespace {

bool AllDigits(std::u16string_view text) {
  // The limit of nine digits keeps std::stoi within int, and an empty suffix ("gear.") is no
  // version.
  if (text.empty() || text.size() > 9) return false;
  for (char16_t c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

}  // namespace

ModelPath ModelPath::Parse(std::u16string_view path) {
  ModelPath parsed;
  const std::size_t slash = path.find_last_of(u"\\/");
  std::u16string_view file = path;
  if (slash != std::u16string_view::npos) {
    parsed.folder = std::u16string(path.substr(0, slash + 1));
    file = path.substr(slash + 1);
  }
  std::size_t dot = file.rfind(u'.');
  // Only one numeric suffix is taken, then the dot before it is searched again: "gear.4" gives
  // name gear with no extension.
  if (dot != std::u16string_view::npos && AllDigits(file.substr(dot + 1))) {
    parsed.version = std::stoi(platform::ToUtf8(file.substr(dot + 1)));
    file = file.substr(0, dot);
    dot = file.rfind(u'.');
  }
  if (dot == std::u16string_view::npos) {
    parsed.name = std::u16string(file);
  } else {
    parsed.name = std::u16string(file.substr(0, dot));
    parsed.extension = std::u16string(file.substr(dot + 1));
  }
  return parsed;
}

int ModelPath::Type() const {
  if (SameName(extension, u"prt")) return PRO_MDL_PART;
  if (SameName(extension, u"asm")) return PRO_MDL_ASSEMBLY;
  return 0;
}

bool ModelPath::IsStepFile() const { return SameName(extension, u"step") || SameName(extension, u"stp"); }

}  // namespace sim
