// A model's parameters and dimensions as host parameters: which are sent, with
// which value kind, tolerances and editable flag, and which target takes them.
#include "model/ParameterTransfer.h"

#include <cmath>
#include <optional>

#include "host/ClassIds.h"
#include "host/HostParameter.h"
#include "model/HostObjectCreation.h"
#include "model/GuardedCallback.h"
#include "platform/VariantHolder.h"
#include "plugin/CQXPlugInObject.h"

namespace {

// Value kinds of the host.
constexpr LONG kDoubleKind = 0;
constexpr LONG kIntegerKind = 1;

// The host's value kind of a dimension type; 0 for any other.
LONG DimensionKind(int type) {
  switch (type) {
    case 9:
      return 2;
    case 3:
      return 3;
    case 4:
      return 4;
    case 21:
      return 5;
    default:
      return kDoubleKind;
  }
}

// The named selections stored in model parameters never reach the host, also
// when the key filter was emptied (Terminate empties it).
bool IsStoredSelectionName(std::u16string_view name) {
  static const KeyFilter storedSelections(SysAllocString(u"-KVAC;-KVNS"));
  return storedSelections.MatchExclude(name, KeyFilter::kMatchEither, false);
}

// A parameter's value with its host value kind; none for a value that
// cannot be read, a type the host does not take, or a number that is not
// finite.
struct HostValue {
  VariantHolder value;
  LONG kind = kDoubleKind;
};
std::optional<HostValue> ParameterValue(ProParameter* parameter) {
  ProParamvalue value;
  int type = 0;
  double number = 0;
  int integer = 0;
  if (ProParameterValueGet(parameter, &value) != PRO_TK_NO_ERROR ||
      TkParamValueTypeGet(&value, &type) != PRO_TK_NO_ERROR ||
      TkParamValueGet(&value, &number, &integer) != PRO_TK_NO_ERROR) {
    return std::nullopt;
  }
  if (type == PRO_PARAM_DOUBLE && std::isfinite(number)) return HostValue{VariantHolder(number), kDoubleKind};
  if (type == PRO_PARAM_INTEGER) return HostValue{VariantHolder(static_cast<LONG>(integer)), kIntegerKind};
  return std::nullopt;
}

}  // namespace

ProError TransferParameterVisitAction(ProParameter* parameter, ProError status, void* plugIn) {
  return GuardCallback([&] { return static_cast<CQXPlugInObject*>(plugIn)->TransferParameter(parameter, status); });
}

ProError TransferDimensionVisitAction(ProDimension* dimension, ProError status, void* plugIn) {
  return GuardCallback([&] { return static_cast<CQXPlugInObject*>(plugIn)->TransferDimension(dimension, status); });
}

ProError FeatureParameterVisitAction(ProFeature* feature, ProError status, void* plugIn) {
  return GuardCallback([&] { return VisitFeatureParameters(static_cast<CQXPlugInObject*>(plugIn), feature, status); });
}

ProError VisitFeatureParameters(CQXPlugInObject* plugIn, ProFeature* feature, ProError) {
  ProName typeName{};
  ProFeatureTypenameGet(feature, typeName);
  // Suppressed and hidden features too; every feature is visited.
  ProParameterVisit(feature, nullptr, TransferParameterVisitAction, plugIn);
  return PRO_TK_NO_ERROR;
}

bool CQXPlugInObject::PassesParameterNameTest(std::u16string_view name) const {
  if (!m_pParameterFilter || IsStoredSelectionName(name)) return false;
  return m_pParameterFilter->IsEmpty() || (m_pParameterFilter->MatchInclude(name, KeyFilter::kMatchEither, true) &&
                                           !m_pParameterFilter->MatchExclude(name, KeyFilter::kMatchEither, false));
}

ProError CQXPlugInObject::TransferParameter(ProParameter* parameter, ProError) {
  // A failing query counts as neither driven nor locked.
  int driver = PRO_PARAM_DRIVER_NONE;
  int lockStatus = 0;
  const bool driven = ProParameterDriverGet(parameter, &driver) == PRO_TK_NO_ERROR && driver != PRO_PARAM_DRIVER_NONE;
  const bool locked = !driven && ProParameterLockstatusGet(parameter, &lockStatus) == PRO_TK_NO_ERROR && lockStatus != 0;
  if (m_parameterLevel <= 1 && (driven || locked)) return PRO_TK_NO_ERROR;
  const std::u16string_view name(parameter->name);
  if (!PassesParameterNameTest(name)) return PRO_TK_NO_ERROR;
  std::optional<HostValue> value = ParameterValue(parameter);
  if (!value) return PRO_TK_NO_ERROR;
  // Only the model's own parameters are written back on a refresh: the host
  // must not offer a feature's for editing.
  const bool editable = !driven && !locked && parameter->owner.type != PRO_ITEM_FEATURE;

  if (m_transferParameters == 0 || (!m_pGeometryTarget && !m_pPartTarget)) return PRO_TK_NO_ERROR;
  ComPtr<HostParameter> hostParameter;
  if (FAILED(CreateHostObject(CLSID_HostParameter, hostParameter))) return PRO_TK_GENERAL_ERROR;
  hostParameter->SetName(BstrHolder(name));
  hostParameter->SetValue(value->value);
  hostParameter->SetValueKind(value->kind);
  hostParameter->SetEditable(editable ? 1 : 0);
  if (m_pGeometryTarget)
    m_pGeometryTarget->AddParameter(hostParameter.Get());
  else
    m_pPartTarget->AddAssemblyParameter(hostParameter.Get());
  return PRO_TK_NO_ERROR;
}

ProError CQXPlugInObject::TransferDimension(ProDimension* dimension, ProError) {
  bool relationDriven = false;
  if (ProDimensionIsReldriven(dimension, &relationDriven) != PRO_TK_NO_ERROR) return PRO_TK_NO_ERROR;
  if (relationDriven && m_parameterLevel <= 1) return PRO_TK_NO_ERROR;
  ProName symbol{};
  if (ProDimensionSymbolGet(dimension, symbol) != PRO_TK_NO_ERROR) return PRO_TK_NO_ERROR;
  const std::u16string_view name(symbol);
  if (!PassesParameterNameTest(name)) return PRO_TK_NO_ERROR;
  double value = 0;
  if (ProDimensionValueGet(dimension, &value) != PRO_TK_NO_ERROR || !std::isfinite(value)) return PRO_TK_NO_ERROR;

  // Dimensions reach a target whatever the transfer-parameters setting.
  if (!m_pGeometryTarget && !m_pPartTarget) return PRO_TK_NO_ERROR;
  ComPtr<HostParameter> hostParameter;
  if (FAILED(CreateHostObject(CLSID_HostParameter, hostParameter))) return PRO_TK_NO_ERROR;
  hostParameter->SetName(BstrHolder(name));
  hostParameter->SetValue(VariantHolder(value));
  double upper = 0.0;
  double lower = 0.0;
  if (ProDimensionToleranceGet(dimension, &upper, &lower) == PRO_TK_NO_ERROR) {
    hostParameter->SetUpperTolerance(VariantHolder(upper));
    hostParameter->SetLowerTolerance(VariantHolder(lower));
  }
  int type = 0;
  hostParameter->SetValueKind(ProDimensionTypeGet(dimension, &type) == PRO_TK_NO_ERROR ? DimensionKind(type)
                                                                                          : kDoubleKind);
  hostParameter->SetEditable(relationDriven ? 0 : 1);
  if (m_pGeometryTarget) m_pGeometryTarget->AddParameter(hostParameter.Get());
  if (m_pPartTarget) m_pPartTarget->AddAssemblyParameter(hostParameter.Get());
  return PRO_TK_NO_ERROR;
}
