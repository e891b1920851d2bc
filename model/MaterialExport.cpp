/*
 * Builds a MatLedger XML text for one material. Setters fill six slots with SimpleMaterialProperty
 * objects. BuildDocument works inside a DomScope that sets up and tears down the XML library. It
 * nests Notes, Materials, MatML_Doc, Material and BulkDetails, writes the name and properties into
 * BulkDetails, writes ParameterDetails and PropertyDetails into Metadata, and serialises the
 * result. Every element goes through AddElement, and most child failures are ignored, so a missing
 * child leaves the rest in place. Units come from a property's own unit text, or else from a fixed
 * table keyed by display name.
 */
#include "model/MaterialExport.h"

#include <cmath>

#include "plugin/RuntimeLibraries.h"

using Orv::XML::OrvXMLDOMDocumentItf;
using Orv::XML::OrvXMLDOMImplementationItf;
using Orv::XML::OrvXMLString;

namespace {

// The one parameter not held in a slot: it is both the id and the display name written into
// Metadata.
constexpr std::u16string_view kTemperature = u"Temperature";

// Units of the properties written without a unit of their own, by display
// name.
std::vector<UnitPower> DefaultUnitsOf(std::u16string_view displayName) {
  // Each pair is a unit and its power, and an empty power writes no power attribute; Density gives
  // kg, and m with power -3.
  if (displayName == kTemperature) return {{u"C", u""}};
  if (displayName == u"Density") return {{u"kg", u""}, {u"m", u"-3"}};
  if (displayName == u"Young's Modulus") return {{u"Pa", u""}};
  if (displayName == u"Coefficient of Thermal Expansion") return {{u"C", u"-1"}};
  if (displayName == u"Specific Heat") return {{u"J", u""}, {u"kg", u"-1"}, {u"C", u"-1"}};
  if (displayName == u"Thermal Conductivity") return {{u"W", u""}, {u"m", u"-1"}, {u"C", u"-1"}};
  // Poisson's Ratio and any unknown name get no units.
  return {};
}

// Stands in for a modulus or ratio the material does not define: 2^-100.
const double kAbsentValue = std::ldexp(1.0, -100);

// The XML library's set-up for one build: torn down however the build ends.
class DomScope {
 public:
  // ready_ records whether initialisation answered 0, so only a set-up that succeeded is
  // terminated.
  DomScope() : ready_(OrvXMLDOMImplementationItf::InitializeDOMImplementation() == 0) {}
  ~DomScope() {
    if (ready_) OrvXMLDOMImplementationItf::TerminateDOMImplementation();
  }
  // Not copyable, so termination runs once for each set-up.
  DomScope(const DomScope&) = delete;
  DomScope& operator=(const DomScope&) = delete;
  bool Ready() const { return ready_; }

 private:
  bool ready_;
};

// The serialised text, freed by the library when the holder ends.
struct XmlText {
  OrvXMLString text = nullptr;
  // The string goes back to the library on every path out of BuildDocument, after the caller's
  // copy has been taken.
  ~XmlText() { Orv::XML::OrvXMLCleanupString(&text); }
};

}  // namespace

MaterialExport::MaterialExport() {
  // The libraries the module loads at start; loaded here while they are not.
  EnsureXmlLibraries();
}

MaterialExport::~MaterialExport() = default;

int MaterialExport::Set(MaterialSlot slot, double value, std::u16string_view unit) {
  // A second call for the same slot replaces the earlier property, which its unique_ptr frees; the
  // answer is always 0.
  slots_[static_cast<int>(slot)] = std::make_unique<SimpleMaterialProperty>(slot, std::u16string(unit), value);
  return 0;
}

int MaterialExport::SetYoungsModulus(double value, std::u16string_view unit) {
  return Set(MaterialSlot::kYoungsModulus, value, unit);
}
int MaterialExport::SetPoissonsRatio(double value, std::u16string_view unit) {
  return Set(MaterialSlot::kPoissonsRatio, value, unit);
}
int MaterialExport::SetDensity(double value, std::u16string_view unit) {
  return Set(MaterialSlot::kDensity, value, unit);
}
int MaterialExport::SetThermalExpansion(double value, std::u16string_view unit) {
  return Set(MaterialSlot::kThermalExpansion, value, unit);
}
int MaterialExport::SetSpecificHeat(double value, std::u16string_view unit) {
  return Set(MaterialSlot::kSpecificHeat, value, unit);
}
int MaterialExport::SetThermalConductivity(double value, std::u16string_view unit) {
  return Set(MaterialSlot::kThermalConductivity, value, unit);
}

// Temperature never looks at a slot. Otherwise the first slot with this display name and a
// non-empty unit text wins, and its text is parsed by ParseUnitString. With no such slot, the
// table applies: Density without a unit gives kg and m^-3.
std::vector<UnitPower> MaterialExport::DefaultUnits(std::u16string_view displayName) const {
  if (displayName == kTemperature) return DefaultUnitsOf(displayName);
  for (const auto& property : slots_)
    if (property && property->DisplayName() == displayName && !property->UnitText().empty())
      return ParseUnitString(property->UnitText());
  return DefaultUnitsOf(displayName);
}

HRESULT MaterialExport::CreateDocument() {
  // newInstance must both answer 0 and hand out a document before the MatLedger root is created.
  if (OrvXMLDOMDocumentItf::newInstance(document_) != 0 || !document_) return E_FAIL;
  if (document_->createRootElement(u"MatLedger") != 0) return E_FAIL;
  return S_OK;
}

HRESULT MaterialExport::AddElement(const Element& parent, std::u16string_view name, const Attributes& attributes,
                                   std::u16string_view text, Element* element) {
  if (!element) return E_POINTER;
  Element made;
  // Attribute failures are not checked.
  if (document_->createElement(std::u16string(name).c_str(), made) != 0 || !made) return E_FAIL;
  for (const auto& [attribute, value] : attributes)
    made->setAttribute(std::u16string(attribute).c_str(), std::u16string(value).c_str());
  // The element handed out is the one appendChild answers. Text is set only once the element is in
  // the tree and only when non-empty, so an empty text sets no content.
  if (parent->appendChild(made.Get(), *element) != 0 || !*element) return E_FAIL;
  if (!text.empty()) (*element)->setTextContent(std::u16string(text).c_str());
  return S_OK;
}

HRESULT MaterialExport::BuildDocument(std::u16string* text) {
  if (!text) return E_POINTER;
  // Declared before serialised, so the serialised string is freed before the library is
  // terminated, on every return.
  const DomScope dom;
  if (!dom.Ready()) return E_FAIL;
  HRESULT hr = CreateDocument();
  if (FAILED(hr)) return hr;
  Element root;
  if (document_->getDocumentElement(root) != 0 || !root) return E_FAIL;
  root->setAttribute(u"version", u"18.2");

  Element notes, materials, matmlDoc, material, bulkDetails, name, metadata;
  if (FAILED(hr = AddElement(root, u"Notes", {}, {}, &notes))) return hr;
  if (FAILED(hr = AddElement(root, u"Materials", {}, {}, &materials))) return hr;
  if (FAILED(hr = AddElement(materials, u"MatML_Doc", {}, {}, &matmlDoc))) return hr;
  if (FAILED(hr = AddElement(matmlDoc, u"Material", {}, {}, &material))) return hr;
  if (FAILED(hr = AddElement(material, u"BulkDetails", {}, {}, &bulkDetails))) return hr;
  if (FAILED(hr = AddElement(bulkDetails, u"Name", {}, {}, &name))) return hr;
  if (name->setTextContent(name_.c_str()) != 0) return E_FAIL;
  // A BulkDetails failure ends the build. WriteMetadata always answers S_OK, so its result is not
  // checked.
  if (FAILED(hr = WriteBulkDetails(bulkDetails))) return hr;
  if (FAILED(hr = AddElement(matmlDoc, u"Metadata", {}, {}, &metadata))) return hr;
  WriteMetadata(metadata);

  XmlText serialised;
  if (document_->serialize(&serialised.text) != 0 || !serialised.text) return E_FAIL;
  *text = serialised.text;
  return S_OK;
}

HRESULT MaterialExport::WriteBulkDetails(const Element& bulkDetails) {
  // Elasticity needs both Young's modulus and Poisson's ratio. A missing one is filled with
  // kAbsentValue and an empty unit, which also puts it in Metadata with the table's units.
  for (const MaterialSlot slot : {MaterialSlot::kYoungsModulus, MaterialSlot::kPoissonsRatio})
    if (!Slot(slot)) Set(slot, kAbsentValue, {});

  Element elasticity;
  if (const HRESULT hr = AddElement(bulkDetails, u"PropertyData", {{u"property", u"ElasticityProp"}}, {}, &elasticity);
      FAILED(hr)) {
    return hr;
  }
  Element child;
  // The Data and Qualifier results are ignored; a failed ParameterValue drops only that
  // parameter's Data.
  AddElement(elasticity, u"Data", {{u"format", u"string"}}, u"-", &child);
  AddElement(elasticity, u"Qualifier", {{u"name", u"Behavior"}}, u"Isotropic", &child);
  for (const MaterialSlot slot : {MaterialSlot::kYoungsModulus, MaterialSlot::kPoissonsRatio}) {
    Element value;
    // Each parameter is named by its slot's Id and carries its ValueText with 15 significant
    // digits.
    if (SUCCEEDED(AddElement(elasticity, u"ParameterValue", {{u"format", u"float"}, {u"parameter", Slot(slot)->Id()}},
                             {}, &value))) {
      AddElement(value, u"Data", {}, Slot(slot)->ValueText(), &child);
    }
  }

  const Qualifiers isotropic = {{u"Behavior", u"Isotropic"}};
  // The remaining properties are written only when set, in this order, and their results are
  // ignored, so one failure leaves the others. Only thermal expansion takes the MaterialProperty
  // parameter.
  if (const MaterialProperty* p = Slot(MaterialSlot::kDensity)) WriteSimpleProperty(bulkDetails, *p, {}, false, {});
  if (const MaterialProperty* p = Slot(MaterialSlot::kThermalExpansion)) {
    WriteSimpleProperty(bulkDetails, *p, {{u"Behavior", u"Isotropic"}, {u"Definition Method", u"Secant"}}, true,
                        u"Coefficient of Thermal Expansion");
  }
  if (const MaterialProperty* p = Slot(MaterialSlot::kSpecificHeat)) WriteSimpleProperty(bulkDetails, *p, {}, false, {});
  if (const MaterialProperty* p = Slot(MaterialSlot::kThermalConductivity))
    WriteSimpleProperty(bulkDetails, *p, isotropic, false, {});
  return S_OK;
}

HRESULT MaterialExport::WriteSimpleProperty(const Element& parent, const MaterialProperty& property,
                                            const Qualifiers& qualifiers, bool materialProperty,
                                            std::u16string_view materialPropertyText) {
  // Text defaults to ValueText; an empty text writes nothing and counts as success.
  const std::u16string value = property.Text();
  if (value.empty()) return S_OK;
  Element data;
  HRESULT hr = AddElement(parent, u"PropertyData", {{u"property", property.ValueId()}}, {}, &data);
  if (FAILED(hr)) return hr;
  Element child;
  hr = AddElement(data, u"Data", {{u"format", u"float"}}, value, &child);
  // The answer is the result of the last element added.
  for (const auto& [qualifier, text] : qualifiers) hr = AddElement(data, u"Qualifier", {{u"name", qualifier}}, text, &child);
  // The string ParameterValue's Data holds the given text under the MaterialProperty parameter
  // that WriteMetadata declares.
  if (materialProperty) {
    Element parameter;
    hr = AddElement(data, u"ParameterValue", {{u"parameter", u"MaterialProperty"}, {u"format", u"string"}}, {},
                    &parameter);
    if (SUCCEEDED(hr)) hr = AddElement(parameter, u"Data", {}, materialPropertyText, &child);
  }
  return hr;
}

HRESULT MaterialExport::WriteMetadata(const Element& metadata) {
  // Temperature is declared with units and MaterialProperty without, ahead of the slot parameters.
  WriteDetails(metadata, u"ParameterDetails", kTemperature, kTemperature, true);
  WriteDetails(metadata, u"ParameterDetails", u"MaterialProperty", u"Material Property", false);
  for (const auto& property : slots_) {
    if (!property) continue;
    // Poisson's ratio is the one slot written Unitless; every other set slot gets Units found by
    // its display name.
    const bool unitless = property.get() == Slot(MaterialSlot::kPoissonsRatio);
    WriteDetails(metadata, u"ParameterDetails", property->Id(), property->DisplayName(), !unitless);
  }
  // Matches the ElasticityProp PropertyData written in BulkDetails.
  WriteDetails(metadata, u"PropertyDetails", u"ElasticityProp", u"Elasticity", false);
  // Each set property gets a PropertyDetails keyed by its ValueId, matching the property attribute
  // of its PropertyData; all are written with units.
  if (const MaterialProperty* p = Slot(MaterialSlot::kDensity)) WriteUnitsDetails(metadata, *p);
  if (const MaterialProperty* p = Slot(MaterialSlot::kThermalExpansion))
    WriteDetails(metadata, u"PropertyDetails", p->ValueId(), p->DisplayName(), true);
  if (const MaterialProperty* p = Slot(MaterialSlot::kSpecificHeat)) WriteUnitsDetails(metadata, *p);
  if (const MaterialProperty* p = Slot(MaterialSlot::kThermalConductivity)) WriteUnitsDetails(metadata, *p);
  return S_OK;
}

void MaterialExport::WriteDetails(const Element& metadata, std::u16string_view element, std::u16string_view id,
                                  std::u16string_view displayName, bool withUnits) {
  Element details, child;
  // A failed details element writes nothing more; later failures drop only the child concerned.
  if (FAILED(AddElement(metadata, element, {{u"id", id}}, {}, &details))) return;
  AddElement(details, u"Name", {}, displayName, &child);
  if (!withUnits) {
    AddElement(details, u"Unitless", {}, {}, &child);
    return;
  }
  Element units;
  if (FAILED(AddElement(details, u"Units", {}, {}, &units))) return;
  // An empty unit list leaves an empty Units element.
  for (const UnitPower& unit : DefaultUnits(displayName)) WriteUnit(units, unit);
}

void MaterialExport::WriteUnitsDetails(const Element& metadata, const MaterialProperty& property) {
  WriteDetails(metadata, u"PropertyDetails", property.ValueId(), property.DisplayName(), true);
}

void MaterialExport::WriteUnit(const Element& units, const UnitPower& unit) {
  Attributes attributes;
  // A unit with an empty power is written without the attribute: Density writes kg bare and m with
  // power -3.
  if (!unit.power.empty()) attributes.emplace_back(u"power", unit.power);
  Element element, name;
  if (SUCCEEDED(AddElement(units, u"Unit", attributes, {}, &element))) AddElement(element, u"Name", {}, unit.unit, &name);
}
