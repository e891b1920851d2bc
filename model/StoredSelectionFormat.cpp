/*
 * Builds and parses the texts of stored named selections: 32-bit decimals, item-type letters, item
 * values and the "KVNS"/"KVAC" parameter names. ReadStoredParameter joins these steps. It checks
 * the parameter's prefix and its text value, then reads the model's type. It parses the name in
 * that type's form and, for an assembly, also the value, which must be in the assembly form.
 */
#include "model/StoredSelectionFormat.h"

#include <limits>

namespace stored_selection {

namespace {

constexpr char16_t kFieldSeparator = u':';
constexpr char16_t kNameSeparator = u'_';

}  // namespace

std::optional<std::int32_t> ParseInt32(std::u16string_view text) {
  // A lone "-" leaves nothing and gives nullopt. A leading "+" is rejected as a non-digit.
  const bool negative = !text.empty() && text.front() == u'-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int64_t number = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    number = number * 10 + (c - u'0');
    // The bound is one above the largest int32, so "-2147483648" can still be read. The 64-bit sum
    // cannot overflow before this check stops it.
    if (number > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
  }
  if (negative) number = -number;
  // "2147483648" passes the loop but fails here, because only its negation fits in 32 bits.
  if (number > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(number);
}

std::u16string Decimal(std::int32_t number) {
  const std::string narrow = std::to_string(number);
  // to_string yields only ASCII digits and "-", so widening each char gives the same text.
  return std::u16string(narrow.begin(), narrow.end());
}

// Gives the inverse of ItemTypeOf for the four storable types.
char16_t LetterOf(int itemType) {
  switch (itemType) {
    case PRO_ITEM_EDGE: return u'e';
    case PRO_ITEM_SURFACE: return u's';
    case PRO_ITEM_QUILT: return u'q';
    case PRO_ITEM_POINT: return u'p';
    default: return 0;
  }
}

int ItemTypeOf(char16_t letter) {
  switch (letter) {
    case u'e': return PRO_ITEM_EDGE;
    case u's': return PRO_ITEM_SURFACE;
    case u'q': return PRO_ITEM_QUILT;
    case u'p': return PRO_ITEM_POINT;
    default: return -2;
  }
}

std::optional<ItemValue> ParseItemValue(std::u16string_view value) {
  if (value.empty()) return std::nullopt;
  ItemValue item;
  // The letter is taken as it stands and is not checked against ItemTypeOf.
  item.letter = value.front();
  const std::size_t first = value.find(kFieldSeparator);
  // The id runs from after the letter to the first ":", or to the end. "s42" gives id 42 in the
  // part form.
  const auto id = ParseInt32(value.substr(1, first == std::u16string_view::npos ? std::u16string_view::npos : first - 1));
  if (!id) return std::nullopt;
  item.itemId = *id;
  if (first == std::u16string_view::npos) return item;

  const std::size_t second = value.find(kFieldSeparator, first + 1);
  const std::size_t third = second == std::u16string_view::npos ? second : value.find(kFieldSeparator, second + 1);
  // All three separators are needed: "e7:BOLT:2" gives nullopt.
  if (third == std::u16string_view::npos) return std::nullopt;
  const auto length = ParseInt32(value.substr(second + 1, third - second - 1));
  // The counter is everything after the third ":", so a fourth ":" makes it fail to parse.
  // "e7:BOLT:2:0" gives id 7, model "BOLT", length 2 and counter 0.
  const auto counter = ParseInt32(value.substr(third + 1));
  if (!length || !counter) return std::nullopt;
  item.assemblyForm = true;
  // An empty model name is accepted.
  item.modelName = std::u16string(value.substr(first + 1, second - first - 1));
  item.pathLength = *length;
  item.counter = *counter;
  return item;
}

namespace {

// prefix + id + "_" [+ level + "_"] [+ counter + "_"] + name.
std::u16string ParameterName(std::u16string_view prefix, std::int32_t itemId, std::optional<int> level,
                             std::optional<std::int32_t> counter, std::u16string_view name) {
  std::u16string text(prefix);
  text += Decimal(itemId);
  text += kNameSeparator;
  // The level comes first, then the counter. ItemParameterName(5, 3, "Holes") gives
  // "KVNS5_3_Holes", and PathParameterName(5, 1, 3, "Holes") gives "KVAC5_1_3_Holes".
  for (const std::optional<std::int32_t>& number : {level, counter}) {
    if (!number) continue;
    text += Decimal(*number);
    text += kNameSeparator;
  }
  text += name;
  return text;
}

}  // namespace

std::u16string ItemParameterName(std::int32_t itemId, std::optional<std::int32_t> counter, std::u16string_view name) {
  return ParameterName(kItemPrefix, itemId, std::nullopt, counter, name);
}

std::u16string PathParameterName(std::int32_t itemId, int level, std::optional<std::int32_t> counter,
                                 std::u16string_view name) {
  return ParameterName(kPathPrefix, itemId, level, counter, name);
}

std::optional<ItemParameter> ParseItemParameterName(std::u16string_view name, bool assemblyForm) {
  // The prefix must match exactly, including case.
  if (name.substr(0, kItemPrefix.size()) != kItemPrefix) return std::nullopt;
  name.remove_prefix(kItemPrefix.size());
  const std::size_t first = name.find(kNameSeparator);
  if (first == std::u16string_view::npos) return std::nullopt;
  const auto id = ParseInt32(name.substr(0, first));
  if (!id) return std::nullopt;
  std::size_t start = first + 1;
  // The counter field is skipped and not parsed. The name keeps any later "_": "KVNS5_3_Holes_A"
  // gives "Holes_A" in the assembly form and "3_Holes_A" in the part form.
  if (assemblyForm) {
    const std::size_t second = name.find(kNameSeparator, start);
    if (second == std::u16string_view::npos) return std::nullopt;
    start = second + 1;
  }
  return ItemParameter{*id, std::u16string(name.substr(start))};
}

bool IsAssemblyModel(ProMdl model) {
  int type = 0;
  // A type that cannot be read counts as not an assembly.
  return ProMdlTypeGet(model, &type) == PRO_TK_NO_ERROR && type == PRO_MDL_ASSEMBLY;
}

std::optional<StoredParameter> ReadStoredParameter(ProParameter* parameter, ProMdl model) {
  ProParamvalue value;
  int type = 0;
  // Without the model's type its items' form is unknown: none is read.
  if (!parameter || FixedText(parameter->name).substr(0, kItemPrefix.size()) != kItemPrefix ||
      ProParameterValueGet(parameter, &value) != PRO_TK_NO_ERROR || value.type != PRO_PARAM_STRING ||
      ProMdlTypeGet(model, &type) != PRO_TK_NO_ERROR) {
    return std::nullopt;
  }
  const bool assemblyModel = type == PRO_MDL_ASSEMBLY;
  const auto name = ParseItemParameterName(FixedText(parameter->name), assemblyModel);
  if (!name) return std::nullopt;
  // Outside an assembly the item stays empty, and only the name is checked.
  StoredParameter stored{*name, std::u16string(FixedText(value.stringValue)), std::nullopt};
  if (assemblyModel) {
    // An item of an assembly names its component; a value that names none
    // (the part form, or a counter without the fields) is no item of it.
    const auto item = ParseItemValue(stored.value);
    if (!item || !item->assemblyForm) return std::nullopt;
    stored.item = *item;
  }
  return stored;
}

}  // namespace stored_selection
