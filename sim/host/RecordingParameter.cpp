/*
 * Each setter writes one field of this parameter's record in the shared recording, converting BSTR
 * and VARIANT arguments with TextOf and ValueOf; calling a setter again replaces the earlier
 * value. The record exists from construction, so the setters may come in any order.
 */
#include "sim/host/RecordingParameter.h"

#include "sim/host/HostValues.h"

namespace simhost {

HRESULT RecordingParameter::SetName(BSTR name) {
  return Run("HostParameter::SetName", [&] {
    Rec().Parameter(id_).name = TextOf(name);
    return S_OK;
  });
}

HRESULT RecordingParameter::SetValue(VARIANT value) {
  return Run("HostParameter::SetValue", [&] {
    Rec().Parameter(id_).value = ValueOf(value);
    return S_OK;
  });
}

HRESULT RecordingParameter::SetUpperTolerance(VARIANT value) {
  return Run("HostParameter::SetUpperTolerance", [&] {
    Rec().Parameter(id_).upperTolerance = ValueOf(value);
    return S_OK;
  });
}

HRESULT RecordingParameter::SetLowerTolerance(VARIANT value) {
  return Run("HostParameter::SetLowerTolerance", [&] {
    Rec().Parameter(id_).lowerTolerance = ValueOf(value);
    return S_OK;
  });
}

HRESULT RecordingParameter::SetValueKind(LONG kind) {
  return Run("HostParameter::SetValueKind", [&] {
    // The kind and the editable flag are stored as given, with no range check.
    Rec().Parameter(id_).valueKind = kind;
    return S_OK;
  });
}

HRESULT RecordingParameter::SetEditable(LONG editable) {
  return Run("HostParameter::SetEditable", [&] {
    Rec().Parameter(id_).editable = editable;
    return S_OK;
  });
}

}  // namespace simhost
