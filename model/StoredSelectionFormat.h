// Named selections stored in a model's parameters, one string parameter per
// stored item:
//   part form      "KVNS" + item id + "_" + name = type letter + item id
//   assembly form  "KVNS" + item id + "_" + counter + "_" + name =
//                  type letter + item id + ":" + component model name + ":" +
//                  path length + ":" + counter
// and in the assembly form one integer parameter per level of the item's
// component path, "KVAC" + item id + "_" + level + "_" + counter + "_" + name
// = the component id at that level. The counter keeps apart items of one id
// and name in different components. A model's items are read in the form of
// its type: an assembly's in the assembly form (an item stored otherwise in
// an assembly is passed over), any other model's in the part form. An edit of
// one stored item takes the form its value has: an assembly-form value has
// three ":".
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "creo/Toolkit.h"

namespace stored_selection {

inline constexpr std::u16string_view kItemPrefix = u"KVNS";
inline constexpr std::u16string_view kPathPrefix = u"KVAC";
// The deepest component path a stored item keeps.
inline constexpr int kMaxLevels = PRO_MAX_ASSEMBLY_LEVEL;

// The text of a fixed-size TOOLKIT name or line, up to its terminator or its end.
template <std::size_t N>
std::u16string_view FixedText(const char16_t (&text)[N]) {
  return std::u16string_view(text, static_cast<std::size_t>(std::find(text, text + N, u'\0') - text));
}

// A decimal 32-bit integer: an optional "-" and at least one digit, nothing else.
std::optional<std::int32_t> ParseInt32(std::u16string_view text);
std::u16string Decimal(std::int32_t number);

// The letter of a storable item type (edge, surface, quilt, datum point),
// 0 for any other; and the type of a letter, -2 for an unknown one.
char16_t LetterOf(int itemType);
int ItemTypeOf(char16_t letter);

// A stored item's value, read. The part form has only the letter and the id.
struct ItemValue {
  char16_t letter = 0;
  std::int32_t itemId = 0;
  bool assemblyForm = false;
  std::u16string modelName;
  std::int32_t pathLength = 0;
  std::int32_t counter = 0;
};
// nullopt for an empty value, an id or a number that is not a 32-bit
// decimal, or an assembly form without its three fields.
std::optional<ItemValue> ParseItemValue(std::u16string_view value);

// Whether the model is an assembly, whose items are stored in the assembly
// form; false when its type cannot be read.
bool IsAssemblyModel(ProMdl model);

// The parameter names of a stored item; no counter for the part form.
std::u16string ItemParameterName(std::int32_t itemId, std::optional<std::int32_t> counter, std::u16string_view name);
std::u16string PathParameterName(std::int32_t itemId, int level, std::optional<std::int32_t> counter,
                                 std::u16string_view name);
// The counter of a value's form: none for the part form.
inline std::optional<std::int32_t> CounterOf(const ItemValue& value) {
  return value.assemblyForm ? std::optional<std::int32_t>(value.counter) : std::nullopt;
}

// A stored item's parameter name, read: the item id (the text after "KVNS"
// up to the first "_") and the selection name (after the first "_", or the
// second in the assembly form). nullopt when the name does not begin with
// "KVNS" exactly, the id is not a 32-bit decimal or the name lacks its "_".
struct ItemParameter {
  std::int32_t itemId = 0;
  std::u16string selectionName;
};
std::optional<ItemParameter> ParseItemParameterName(std::u16string_view name, bool assemblyForm);

// A parameter of the model read as a stored item in the form of the model's
// type: its name's parts, its value and, in an assembly, the value read (the
// part form looks at the name only). nullopt for any other parameter: one
// whose name does not begin with "KVNS" exactly, whose value is not a text,
// whose name cannot be read, or, in an assembly, whose value is not an
// assembly-form value; and for any parameter when the model's type cannot
// be read.
struct StoredParameter {
  ItemParameter name;
  std::u16string value;
  std::optional<ItemValue> item;  // an assembly's
};
std::optional<StoredParameter> ReadStoredParameter(ProParameter* parameter, ProMdl model);

}  // namespace stored_selection
