// Refresh write-back: the values the host kept for a part (or for the root
// assembly) are written into the model's dimensions and parameters before
// the model is regenerated and read again.
#include <cmath>
#include <limits>

#include "platform/Bstr.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/CreoMessage.h"
#include "plugin/MessageKeys.h"
#include "plugin/QXIStream.h"
#include "transfer/PartDataCollector.h"
#include "transfer/PartStreamEntries.h"
#include "transfer/UpdateTargets.h"

namespace {

constexpr std::u16string_view kAssemblyStream = u"Assembly";

// The integer a value becomes, when there is one: not for NaN, an infinity
// or a value beyond the integer range.
bool IntegerOf(double value, int& integer) {
  const double truncated = std::trunc(value);
  if (!std::isfinite(value) || truncated < std::numeric_limits<int>::min() ||
      truncated > std::numeric_limits<int>::max())
    return false;
  integer = static_cast<int>(truncated);
  return true;
}

}  // namespace

HRESULT PartDataCollector::ApplyParameterUpdate(BSTR name, IStream* stream, int* changed) {
  if (!stream || !changed) return E_POINTER;
  QXIStream reader(stream, QXIStream::kModeRead);
  if (!ReadKnownVersion(reader, plugIn)) return E_FAIL;
  if (platform::BstrView(name) == kAssemblyStream) {
    stampVersion = 0;
    reader.ReadInt32Array(&stampVersion, 1);
    stampDate = 0;
    reader.ReadInt32Array(&stampDate, 1);
  } else {
    std::int32_t partId = 0;
    reader.ReadInt32Array(&partId, 1);
  }
  const HRESULT hr = UpdateParametersFromStream(name, reader, changed);
  if (FAILED(hr)) {
    if (plugIn) plugIn->ReportError(keys::kParameterUpdate);
    return hr;
  }
  return S_OK;
}

HRESULT PartDataCollector::UpdateParametersFromStream(BSTR name, QXStream& reader, int* changed) {
  updateChanged = 0;
  std::int32_t count = 0;
  reader.ReadInt32Array(&count, 1);
  if (count <= 0) return S_OK;

  if (platform::BstrView(name) != kAssemblyStream && hostModel && plugIn) {
    BstrHolder text;
    hostModel->GetMessageText(0, BstrHolder(keys::kUpdatePart), text.Put());
    text.Append(platform::BstrView(name));
    plugIn->SetPhaseMessage(text.Detach());
    plugIn->ReportProgress(0);
  }

  // Each entry looks its name up among the model's names, read once here.
  UpdateTargets targets(model);
  // The count comes from outside: the loop ends with the stream's data. A
  // stream that ends before its counted entries fails as a name the model
  // lacks does, and the entry it holds only in part is not applied.
  for (std::int32_t i = 0; i < count; ++i) {
    PartStreamEntry entry;
    if (!ReadPartStreamEntry(reader, entry)) return E_INVALIDARG;
    updateName = UpdateNameOf(entry.name);
    updateValue = entry.value;
    updateFound = 0;

    // Every dimension of the name is written, in visit order.
    for (ProDimension dimension : targets.Dimensions(updateName))
      if (OnDimension(&dimension, PRO_TK_NO_ERROR) != PRO_TK_NO_ERROR) return E_FAIL;
    if (updateFound == 0) {
      ProParameter* parameter = targets.Parameter(updateName);
      if (parameter && OnParameter(parameter, PRO_TK_NO_ERROR) != PRO_TK_PICK_ABOVE) return E_INVALIDARG;
    }
    if (updateFound == 0) return E_INVALIDARG;
  }
  if (updateChanged == 1) *changed = 1;
  return S_OK;
}

ProError PartDataCollector::OnDimension(ProDimension* dimension, ProError) {
  updateFound = 1;
  // A query that fails counts as "not driven": the value is written.
  bool relationDriven = false;
  ProDimensionIsReldriven(dimension, &relationDriven);
  if (relationDriven) return PRO_TK_NO_ERROR;
  // A dimension whose value can't be read is not written blind.
  double current = 0;
  if (const ProError status = ProDimensionValueGet(dimension, &current); status != PRO_TK_NO_ERROR) return status;
  if (current == updateValue) return PRO_TK_NO_ERROR;
  // No model holds a value that is not a number.
  if (!std::isfinite(updateValue)) return PRO_TK_BAD_INPUTS;
  if (const ProError status = ProDimensionValueSet(dimension, updateValue); status != PRO_TK_NO_ERROR)
    return status;
  updateChanged = 1;
  return PRO_TK_NO_ERROR;
}

ProError PartDataCollector::OnParameter(ProParameter* parameter, ProError) {
  updateFound = 1;

  ProParamvalue value{};
  int type = 0;
  double current = 0;
  int currentInteger = 0;
  if (ProParameterValueGet(parameter, &value) != PRO_TK_NO_ERROR ||
      TkParamValueTypeGet(&value, &type) != PRO_TK_NO_ERROR ||
      TkParamValueGet(&value, &current, &currentInteger) != PRO_TK_NO_ERROR)
    return PRO_TK_CANT_MODIFY;
  if (type == PRO_PARAM_INTEGER)
    current = currentInteger;
  else if (type != PRO_PARAM_DOUBLE)
    return PRO_TK_CANT_MODIFY;
  if (current == updateValue) return PRO_TK_PICK_ABOVE;

  if (type == PRO_PARAM_DOUBLE) {
    if (!std::isfinite(updateValue) || TkParamValueSet(&value, updateValue, PRO_PARAM_DOUBLE) != PRO_TK_NO_ERROR)
      return PRO_TK_CANT_MODIFY;
  } else {
    // A value with no integer (NaN, an infinity, beyond the range) is
    // refused, never cut into one.
    int integer = 0;
    if (!IntegerOf(updateValue, integer)) return PRO_TK_CANT_MODIFY;
    if (std::fabs(updateValue - integer) > 1e-6) {
      ShowCreoMessage(keys::kTruncationFirstMessage, parameter->name);
      ShowCreoMessage(keys::kTruncationSecondMessage);
      if (plugIn) plugIn->ReportWarning(std::u16string_view(parameter->name), keys::kTruncated);
    }
    if (TkParamValueSet(&value, integer, PRO_PARAM_INTEGER) != PRO_TK_NO_ERROR) return PRO_TK_CANT_MODIFY;
  }
  if (ProParameterValueSet(parameter, &value) != PRO_TK_NO_ERROR) return PRO_TK_CANT_MODIFY;
  updateChanged = 1;
  return PRO_TK_PICK_ABOVE;
}
