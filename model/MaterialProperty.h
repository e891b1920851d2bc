// One property of a material as the material document writes it: its ids,
// its display name, its unit text and its value.
#pragma once

#include <string>
#include <string_view>

// The properties a material document knows, in the order of its slots (the
// order in which the document lists them).
enum class MaterialSlot { kYoungsModulus, kPoissonsRatio, kDensity, kThermalExpansion, kSpecificHeat,
                          kThermalConductivity };
inline constexpr int kMaterialSlotCount = 6;

// What names a property in the document.
struct MaterialPropertyRow {
  int kind;
  std::u16string_view id;           // the parameter id
  std::u16string_view displayName;  // the Name text, also the key of its default units
};
const MaterialPropertyRow& MaterialPropertyRowOf(MaterialSlot slot);

// The value text of a number: the gcvt form with that many significant
// digits, always with "." as the decimal point, whatever the process's or the
// user's locale.
std::string FormatDouble(double value, int digits);

class MaterialProperty {
 public:
  MaterialProperty(MaterialSlot slot, std::u16string unitText);
  virtual ~MaterialProperty() = default;

  const std::u16string& Id() const { return id_; }
  const std::u16string& DisplayName() const { return displayName_; }
  // The id followed by "Prop": the property's id in the document.
  const std::u16string& ValueId() const { return valueId_; }
  const std::u16string& UnitText() const { return unitText_; }
  int Kind() const { return kind_; }

  // The value as the document writes it.
  virtual std::u16string ValueText() const = 0;
  virtual std::u16string Text() const { return ValueText(); }

 private:
  std::u16string id_;
  std::u16string displayName_;
  std::u16string valueId_;
  std::u16string unitText_;
  int kind_;
};

// A property of one value.
class SimpleMaterialProperty : public MaterialProperty {
 public:
  SimpleMaterialProperty(MaterialSlot slot, std::u16string unitText, double value)
      : MaterialProperty(slot, std::move(unitText)), value_(value) {}

  double GetValue() const { return value_; }
  void SetValue(double value) { value_ = value; }
  // 15 significant digits.
  std::u16string ValueText() const override;

 private:
  double value_;
};
