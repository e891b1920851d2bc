// A model's file path taken apart: folder, name, extension and the optional
// version suffix ("C:\m\gear.prt.4" is C:\m\, gear, prt, 4). Separators are
// "\" or "/".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sim {

struct ModelPath {
  std::u16string folder;  // with its trailing separator
  std::u16string name;
  std::u16string extension;
  std::optional<int> version;

  static ModelPath Parse(std::u16string_view path);
  // The model type the extension stands for (part, assembly), or 0.
  int Type() const;
  bool IsStepFile() const;
};

}  // namespace sim
