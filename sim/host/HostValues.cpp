/*
 * Converts what crosses the host interfaces into recorded values. BSTRs become UTF-16 strings.
 * VARIANTs become Value records whose integer kinds are widened to int64. Host objects are asked
 * through ISimRecordedValue to describe themselves, or through ISimRecorded for their record id.
 */
#include "sim/host/HostValues.h"

#include "platform/Bstr.h"
#include "platform/Dispatch.h"
#include "platform/ComPtr.h"
#include "sim/host/RecordedObject.h"

namespace simhost {

std::u16string TextOf(BSTR text) { return std::u16string(platform::BstrView(text)); }

// A null out gives E_POINTER. A failed allocation leaves *out null and gives E_OUTOFMEMORY.
HRESULT ReturnText(std::u16string_view text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = platform::AllocBstr(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

namespace {

// The value of an object held by a VARIANT: one of ours describes itself.
Value ObjectValue(IUnknown* object, VARTYPE vt) {
  // Starts as Other with the VARIANT type set. A null object, or one without ISimRecordedValue,
  // stays that way, and Describe may overwrite it.
  Value value;
  value.vt = vt;
  value.type = Value::Type::Other;
  ComPtr<ISimRecordedValue> recorded;
  if (object && SUCCEEDED(object->QueryInterface(IID_ISimRecordedValue, recorded.PutVoid())))
    recorded->Describe(value);
  return value;
}

Value Integer(VARTYPE vt, std::int64_t n) {
  Value value;
  value.vt = vt;
  value.type = Value::Type::Integer;
  value.integer = n;
  return value;
}

}  // namespace

// A 4-byte float is widened to a double. VT_BOOL keeps its raw value, so VARIANT_TRUE records as
// the integer -1.
Value ValueOf(const VARIANT& v) {
  Value value;
  value.vt = v.vt;
  switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL:
      value.type = Value::Type::Empty;
      return value;
    case VT_BSTR:
      value.type = Value::Type::Text;
      value.text = TextOf(v.bstrVal);
      return value;
    case VT_R8:
      value.type = Value::Type::Real;
      value.real = v.dblVal;
      return value;
    case VT_R4:
      value.type = Value::Type::Real;
      value.real = v.fltVal;
      return value;
    case VT_I1: return Integer(v.vt, v.cVal);
    case VT_UI1: return Integer(v.vt, v.bVal);
    case VT_I2: return Integer(v.vt, v.iVal);
    case VT_UI2: return Integer(v.vt, v.uiVal);
    case VT_I4: return Integer(v.vt, v.lVal);
    case VT_UI4: return Integer(v.vt, v.ulVal);
    case VT_INT: return Integer(v.vt, v.intVal);
    case VT_UINT: return Integer(v.vt, v.uintVal);
    case VT_I8: return Integer(v.vt, v.llVal);
    case VT_UI8: return Integer(v.vt, static_cast<std::int64_t>(v.ullVal));
    case VT_BOOL: return Integer(v.vt, v.boolVal);
    case VT_DISPATCH: return ObjectValue(v.pdispVal, v.vt);
    case VT_UNKNOWN: return ObjectValue(v.punkVal, v.vt);
    default:
      value.type = Value::Type::Other;
      return value;
  }
}

int RecordIdOf(IUnknown* object) {
  ComPtr<ISimRecorded> recorded;
  // 0 for null, or for an object that doesn't answer ISimRecorded.
  if (!object || FAILED(object->QueryInterface(IID_ISimRecorded, recorded.PutVoid()))) return 0;
  return recorded->RecordId();
}

}  // namespace simhost

