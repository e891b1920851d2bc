// A material as a MatLedger document: a name and up to six properties, each a
// value with a unit text, written in the element vocabulary of MatML through
// the platform's XML library and serialised to text. One export per
// material: it is given its name and properties, builds its document once
// and is destroyed.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/MaterialProperty.h"
#include "model/UnitPower.h"
#include "platform/OrvXML.h"
#include "platform/WinTypes.h"

class MaterialExport {
 public:
  // Loads the XML libraries unless they are loaded.
  MaterialExport();
  ~MaterialExport();
  MaterialExport(const MaterialExport&) = delete;
  MaterialExport& operator=(const MaterialExport&) = delete;

  void SetName(std::u16string_view name) { name_ = name; }
  // Each property is given at most once; 0.
  int SetYoungsModulus(double value, std::u16string_view unit);
  int SetPoissonsRatio(double value, std::u16string_view unit);
  int SetDensity(double value, std::u16string_view unit);
  int SetThermalExpansion(double value, std::u16string_view unit);
  int SetSpecificHeat(double value, std::u16string_view unit);
  int SetThermalConductivity(double value, std::u16string_view unit);

  // Builds the document and serialises it into text: S_OK, E_POINTER for a
  // null text, or the first failure (text unchanged).
  HRESULT BuildDocument(std::u16string* text);

  // The units written for a display name: "Temperature" in degrees C; a
  // property's own unit text when it has one; else its default units (none
  // for Poisson's ratio and any other name).
  std::vector<UnitPower> DefaultUnits(std::u16string_view displayName) const;

 private:
  using Element = Orv::XML::OrvXMLPtr<Orv::XML::OrvXMLDOMElementItf>;
  using Attributes = std::vector<std::pair<std::u16string_view, std::u16string_view>>;
  using Qualifiers = std::vector<std::pair<std::u16string_view, std::u16string_view>>;

  int Set(MaterialSlot slot, double value, std::u16string_view unit);
  const MaterialProperty* Slot(MaterialSlot slot) const { return slots_[static_cast<int>(slot)].get(); }

  HRESULT CreateDocument();
  HRESULT AddElement(const Element& parent, std::u16string_view name, const Attributes& attributes,
                     std::u16string_view text, Element* element);
  HRESULT WriteBulkDetails(const Element& bulkDetails);
  HRESULT WriteSimpleProperty(const Element& parent, const MaterialProperty& property, const Qualifiers& qualifiers,
                              bool materialProperty, std::u16string_view materialPropertyText);
  HRESULT WriteMetadata(const Element& metadata);
  // A ParameterDetails or PropertyDetails element: its Name, then Unitless or
  // its Units.
  void WriteDetails(const Element& metadata, std::u16string_view element, std::u16string_view id,
                    std::u16string_view displayName, bool withUnits);
  void WriteUnitsDetails(const Element& metadata, const MaterialProperty& property);
  void WriteUnit(const Element& units, const UnitPower& unit);

  std::array<std::unique_ptr<MaterialProperty>, kMaterialSlotCount> slots_;
  std::u16string name_;
  Orv::XML::OrvXMLPtr<Orv::XML::OrvXMLDOMDocumentItf> document_;
};
