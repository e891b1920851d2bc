// A part's material to the host: its document on the current host part, once
// per material and transfer, and a link to it on every body of the part.
#include <array>
#include <optional>

#include "creo/Materials.h"
#include "host/HostEntity.h"
#include "host/HostEntityContainer.h"
#include "host/HostEntityList.h"
#include "host/HostItem.h"
#include "model/MaterialExport.h"
#include "model/MaterialUnitString.h"
#include "platform/VariantHolder.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/CreoMessage.h"
#include "plugin/MessageKeys.h"

namespace {

constexpr int kMaterialItem = 2;
constexpr int kBodyLevel = 3;
constexpr char16_t kMaterialLink[] = u"Material Property";

// The properties read, in this order, with the unit table's tag and the
// export's setter.
struct PropertyRow {
  int code;
  std::u16string_view tag;
  int (MaterialExport::*set)(double, std::u16string_view);
};
constexpr std::array<PropertyRow, 6> kProperties{{
    {PRO_MATPROP_MASS_DENSITY, u"MD", &MaterialExport::SetDensity},
    {PRO_MATPROP_YOUNG_MODULUS, u"YM", &MaterialExport::SetYoungsModulus},
    {PRO_MATPROP_THERMAL_EXPANSION, u"TEC", &MaterialExport::SetThermalExpansion},
    {PRO_MATPROP_THERMAL_CONDUCTIVITY, u"TC", &MaterialExport::SetThermalConductivity},
    {PRO_MATPROP_SPECIFIC_HEAT, u"SH", &MaterialExport::SetSpecificHeat},
    {PRO_MATPROP_POISSON_RATIO, u"PR", &MaterialExport::SetPoissonsRatio},
}};

// A property's number: a double as it is, an integer converted; none for a
// value of any other type.
std::optional<double> NumberOf(const ProParamvalue& value) {
  if (value.type == PRO_PARAM_DOUBLE) return value.doubleValue;
  if (value.type == PRO_PARAM_INTEGER) return static_cast<double>(value.intValue);
  return std::nullopt;
}

// The document of the material item's properties; its HRESULT when it
// cannot be built.
HRESULT BuildMaterialDocument(ProModelitem& material, std::u16string_view name, std::u16string* document) {
  MaterialExport materialExport;
  materialExport.SetName(name);
  for (const PropertyRow& row : kProperties) {
    ProParamvalue value;
    ProUnititem unit;
    // A property the material does not define is left out.
    if (ProMaterialPropertyGet(&material, row.code, &value, &unit) != PRO_TK_NO_ERROR) continue;
    const std::optional<double> number = NumberOf(value);
    if (!number) continue;
    // A unit without an expression is a unit the table does not know.
    ProLine expression{};
    if (ProUnitExpressionGet(&unit, expression) != PRO_TK_NO_ERROR) expression[0] = 0;
    (materialExport.*row.set)(*number, MaterialUnitString(expression, row.tag));
  }
  return materialExport.BuildDocument(document);
}

}  // namespace

HRESULT CQXPlugInObject::ReadMaterials(HostPart* part) {
  if (!part) return E_POINTER;
  ProName name{};
  if (ProPartMaterialNameGet(m_visitModel, name) != PRO_TK_NO_ERROR) return S_FALSE;
  const std::u16string key = std::u16string(kMaterialLink) + u":" + name;

  if (m_materials.find(std::u16string(name)) == m_materials.end()) {
    ProMaterialdata data;
    ProModelitem material;
    if (ProPartMaterialdataGet(m_visitModel, name, &data) != PRO_TK_NO_ERROR ||
        ProModelitemByNameInit(m_visitModel, PRO_ITEM_MATERIAL, name, &material) != PRO_TK_NO_ERROR) {
      ReportWarning(name, keys::kMaterial);
      ShowCreoMessage(keys::kMaterialDataMessage, name);
      return E_FAIL;
    }
    // Kept also when the document fails: the material is not read again in
    // this transfer.
    m_materials.emplace(name, key);
    std::u16string document;
    if (const HRESULT hr = BuildMaterialDocument(material, name, &document); FAILED(hr)) return hr;
    ComPtr<HostItem> item;
    if (m_pCurrentHostPart && SUCCEEDED(m_pCurrentHostPart->AddItem(kMaterialItem, BstrHolder(key), item.Put(), 0)) &&
        item) {
      item->SetValue(VariantHolder(std::u16string_view(document)));
    }
  }

  ComPtr<IUnknown> root;
  ComPtr<HostEntityContainer> container;
  ComPtr<HostEntityList> entities;
  if (FAILED(part->GetEntityRoot(root.Put())) || !root || FAILED(root.As(container)) || !container ||
      FAILED(container->GetEntities(kBodyLevel, entities.Put())) || !entities) {
    return E_FAIL;
  }
  LONG count = 0;
  HRESULT hr = entities->GetCount(&count);
  if (FAILED(hr)) return hr;
  const BstrHolder linkName(kMaterialLink);
  for (LONG index = 1; index <= count; ++index) {
    ComPtr<HostEntity> entity;
    hr = entities->GetItem(index, entity.Put());
    if (FAILED(hr) || !entity) continue;
    LONG id = 0;
    hr = entity->GetId(&id);
    // An entity whose id cannot be read gets no link.
    if (FAILED(hr)) continue;
    ComPtr<HostItem> link;
    part->AddNamedSelection(kMaterialItem, linkName, id, link.Put());
    if (link) link->SetValue(VariantHolder(std::u16string_view(key)));
  }
  return hr;
}
