/*
 * Implements the VARIANT lifetime functions and type conversion. Init, Clear and Copy manage what
 * a variant owns, a BSTR or one object reference; VariantCopyInd turns VT_BYREF values into owned
 * copies. VariantChangeType first takes such a copy of the source, then ChangeInto routes it by
 * target type: objects through QueryInterface, text through NumberText, numbers through ReadNumber
 * or ParseNumber into a long double and WriteNumber back out. Array variants are refused with
 * DISP_E_BADVARTYPE by the copy and clear functions.
 */
#include "platform/Variant.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/Bstr.h"
#include "platform/Dispatch.h"
#include "platform/TextConversion.h"

namespace {

bool IsObject(VARTYPE vt) { return vt == VT_UNKNOWN || vt == VT_DISPATCH; }

// The plain value types that VariantChangeType converts among.
bool IsNumber(VARTYPE vt) {
  switch (vt) {
    case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4: case VT_I8: case VT_UI8:
    case VT_INT: case VT_UINT: case VT_R4: case VT_R8: case VT_DATE: case VT_BOOL: case VT_ERROR:
      return true;
    default:
      return false;
  }
}

// A number as double, and whether it was an integer type (kept exact as an integer).
struct Number {
  // True for integer sources, VT_BOOL and VT_ERROR; NumberText prints these without a fraction.
  bool integral;
  long double value;
};

Number ReadNumber(const VARIANT& v) {
  switch (v.vt) {
    case VT_I1: return {true, static_cast<long double>(v.cVal)};
    case VT_UI1: return {true, static_cast<long double>(v.bVal)};
    case VT_I2: return {true, static_cast<long double>(v.iVal)};
    case VT_UI2: return {true, static_cast<long double>(v.uiVal)};
    case VT_I4: return {true, static_cast<long double>(v.lVal)};
    case VT_UI4: return {true, static_cast<long double>(v.ulVal)};
    case VT_I8: return {true, static_cast<long double>(v.llVal)};
    case VT_UI8: return {true, static_cast<long double>(v.ullVal)};
    case VT_INT: return {true, static_cast<long double>(v.intVal)};
    case VT_UINT: return {true, static_cast<long double>(v.uintVal)};
    case VT_ERROR: return {true, static_cast<long double>(v.scode)};
    // VT_BOOL reads as -1 or 0, so True converted to VT_I4 gives -1 and to VT_UI1 overflows.
    case VT_BOOL: return {true, v.boolVal ? -1.0L : 0.0L};
    case VT_R4: return {false, static_cast<long double>(v.fltVal)};
    case VT_R8: return {false, static_cast<long double>(v.dblVal)};
    case VT_DATE: return {false, static_cast<long double>(v.date)};
    // Any other type reads as integer zero; both callers pass only IsNumber types.
    default: return {true, 0};
  }
}

// Integers are rounded half to even, as the system's conversions do.
template <class T>
HRESULT ToInteger(long double value, T& out) {
  // NaN compares false with both bounds, so it is caught here instead.
  if (std::isnan(value)) return DISP_E_OVERFLOW;
  // In the default rounding mode 2.5 gives 2, 3.5 gives 4.
  const long double r = std::nearbyint(value);
  // Bounds are checked after rounding: 127.4 fits VT_I1 as 127, while 127.6 rounds to 128 and
  // overflows.
  if (r < static_cast<long double>(std::numeric_limits<T>::min()) ||
      r > static_cast<long double>(std::numeric_limits<T>::max()))
    return DISP_E_OVERFLOW;
  out = static_cast<T>(r);
  return S_OK;
}

HRESULT WriteNumber(const Number& n, VARTYPE vt, VARIANT& out) {
  // vt is set before the range check, so a failed write leaves a typed but unwritten value, which
  // ChangeInto then resets.
  out.vt = vt;
  switch (vt) {
    case VT_I1: return ToInteger(n.value, out.cVal);
    case VT_UI1: return ToInteger(n.value, out.bVal);
    case VT_I2: return ToInteger(n.value, out.iVal);
    case VT_UI2: return ToInteger(n.value, out.uiVal);
    case VT_I4: return ToInteger(n.value, out.lVal);
    case VT_UI4: return ToInteger(n.value, out.ulVal);
    case VT_I8: return ToInteger(n.value, out.llVal);
    case VT_UI8: return ToInteger(n.value, out.ullVal);
    case VT_INT: return ToInteger(n.value, out.intVal);
    case VT_UINT: return ToInteger(n.value, out.uintVal);
    case VT_ERROR: return ToInteger(n.value, out.scode);
    // Any nonzero value, 0.1 included, becomes VARIANT_TRUE.
    case VT_BOOL: out.boolVal = n.value != 0 ? VARIANT_TRUE : VARIANT_FALSE; return S_OK;
    case VT_R4:
      // Finite values beyond float's range overflow; infinities pass and stay infinite.
      if (std::fabs(n.value) > std::numeric_limits<float>::max() && !std::isinf(n.value)) return DISP_E_OVERFLOW;
      out.fltVal = static_cast<float>(n.value);
      return S_OK;
    case VT_R8: out.dblVal = static_cast<double>(n.value); return S_OK;
    case VT_DATE: out.date = static_cast<double>(n.value); return S_OK;
    default: return DISP_E_TYPEMISMATCH;
  }
}

// The invariant text of a number: integers in decimal, reals shortest round-trip.
std::string NumberText(const VARIANT& v) {
  char buf[64];
  const Number n = ReadNumber(v);
  std::to_chars_result r;
  // A float is printed at its own precision, so 0.1f gives "0.1" rather than the digits of its
  // widening to double.
  if (v.vt == VT_R4) {
    r = std::to_chars(buf, buf + sizeof buf, v.fltVal);
  } else if (!n.integral) {
    r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(n.value));
  } else if (v.vt == VT_UI8) {
    r = std::to_chars(buf, buf + sizeof buf, v.ullVal);
  } else {
    r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(n.value));
  }
  return std::string(buf, r.ptr);
}

HRESULT ParseNumber(BSTR text, Number& n) {
  const std::string s = platform::ToUtf8(platform::BstrView(text));
  // Leading and trailing spaces and tabs are ignored; empty or all-blank text is a type mismatch.
  std::size_t b = s.find_first_not_of(" \t");
  std::size_t e = s.find_last_not_of(" \t");
  if (b == std::string::npos) return DISP_E_TYPEMISMATCH;
  const char* first = s.data() + b;
  const char* last = s.data() + e + 1;
  // from_chars accepts a leading '-' but not '+', so one '+' is skipped.
  if (*first == '+') ++first;
  double d = 0;
  // Every text parses as a double, so "12" reaches VT_I4 through rounding and "1e3" gives 1000;
  // "1,5" or trailing letters fail the full-length check.
  const auto r = std::from_chars(first, last, d);
  if (r.ec == std::errc::result_out_of_range) return DISP_E_OVERFLOW;
  if (r.ec != std::errc() || r.ptr != last) return DISP_E_TYPEMISMATCH;
  n = {false, d};
  return S_OK;
}

HRESULT ChangeInto(VARIANT& out, const VARIANT& in, USHORT flags, VARTYPE vt) {
  VariantInit(&out);
  if (vt == in.vt) return VariantCopy(&out, &in);
  if (vt == VT_EMPTY) return S_OK;
  if (IsObject(vt)) {
    if (!IsObject(in.vt)) return DISP_E_TYPEMISMATCH;
    out.vt = vt;
    out.punkVal = nullptr;
    if (!in.punkVal) return S_OK;
    // Only S_OK counts; any other result, a success code such as S_FALSE included, is a type
    // mismatch.
    return in.punkVal->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                      reinterpret_cast<void**>(&out.punkVal)) == S_OK
               ? S_OK
               : DISP_E_TYPEMISMATCH;
  }
  if (vt == VT_BSTR) {
    std::string text;
    // VT_EMPTY becomes empty text; VT_NULL, objects and other non-number types are mismatches.
    if (in.vt == VT_EMPTY) {
    } else if (in.vt == VT_BOOL) {
      // Without the flag, True prints as its numeric value -1.
      if (flags & VARIANT_ALPHABOOL)
        text = in.boolVal ? "True" : "False";
      else
        text = in.boolVal ? "-1" : "0";
    } else if (IsNumber(in.vt)) {
      text = NumberText(in);
    } else {
      return DISP_E_TYPEMISMATCH;
    }
    // out.vt is set only after the allocation succeeds, so a failed allocation leaves out
    // VT_EMPTY.
    out.bstrVal = platform::AllocBstr(platform::ToUtf16(text));
    if (!out.bstrVal) return E_OUTOFMEMORY;
    out.vt = VT_BSTR;
    return S_OK;
  }
  if (!IsNumber(vt)) return DISP_E_TYPEMISMATCH;
  Number n{true, 0};
  if (in.vt == VT_BSTR) {
    if (HRESULT hr = ParseNumber(in.bstrVal, n); FAILED(hr)) return hr;
  } else if (in.vt == VT_EMPTY) {
    n = {true, 0};
  } else if (IsNumber(in.vt)) {
    n = ReadNumber(in);
  } else {
    return DISP_E_TYPEMISMATCH;
  }
  const HRESULT hr = WriteNumber(n, vt, out);
  // Resets the partly written out, so a failure never returns a typed value.
  if (FAILED(hr)) VariantInit(&out);
  return hr;
}

}  // namespace

void VariantInit(VARIANT* v) {
  if (!v) return;
  v->vt = VT_EMPTY;
  v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
  v->llVal = 0;
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  // Only owned values are released; a VT_BYREF value belongs to the caller and is just reset.
  if (v->vt == VT_BSTR) {
    SysFreeString(v->bstrVal);
  } else if (IsObject(v->vt)) {
    if (v->punkVal) v->punkVal->Release();
  } else if ((v->vt & VT_ARRAY) != 0) {
    return DISP_E_BADVARTYPE;
  }
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (dest == src) return S_OK;
  if ((src->vt & VT_ARRAY) != 0) return DISP_E_BADVARTYPE;
  // The copy is ready before dest is cleared, so a failed BSTR allocation leaves dest as it was,
  // and the AddRef comes first so an object held by both dest and src survives the clear.
  VARIANT copy = *src;
  if (src->vt == VT_BSTR && src->bstrVal) {
    copy.bstrVal = platform::AllocBstr(platform::BstrView(src->bstrVal));
    if (!copy.bstrVal) return E_OUTOFMEMORY;
  } else if (IsObject(src->vt) && src->punkVal) {
    src->punkVal->AddRef();
  }
  VariantClear(dest);
  *dest = copy;
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src) {
  if (!dest || !src) return E_INVALIDARG;
  if ((src->vt & VT_BYREF) == 0) return VariantCopy(dest, src);
  VARIANT plain;
  VariantInit(&plain);
  const VARTYPE vt = src->vt & ~VT_BYREF;
  // A reference without a target is refused for every type.
  if (!src->byref) return E_INVALIDARG;
  switch (vt) {
    // The referenced variant is copied, following any reference it holds in turn.
    case VT_VARIANT: return VariantCopyInd(dest, src->pvarVal);
    // Types of one width share a read: a VT_BOOL reference is read as SHORT, keeping its -1 or 0
    // bits.
    case VT_I2: case VT_BOOL: case VT_UI2: plain.iVal = *src->piVal; break;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: plain.lVal = *src->plVal; break;
    case VT_R8: case VT_DATE: plain.dblVal = *src->pdblVal; break;
    case VT_R4: plain.fltVal = *static_cast<float*>(src->byref); break;
    case VT_I8: case VT_UI8: plain.llVal = *static_cast<LONGLONG*>(src->byref); break;
    case VT_I1: case VT_UI1: plain.bVal = *static_cast<BYTE*>(src->byref); break;
    case VT_BSTR: plain.bstrVal = *src->pbstrVal; break;
    case VT_UNKNOWN: case VT_DISPATCH: plain.punkVal = *src->ppunkVal; break;
    default: return DISP_E_BADVARTYPE;
  }
  plain.vt = vt;
  // plain borrows what the reference points at; VariantCopy makes it owned.
  if (dest == src) {
    // When the reference is itself the destination, the owned copy is built aside and then written
    // over it without clearing it first.
    VARIANT owned;
    VariantInit(&owned);
    const HRESULT hr = VariantCopy(&owned, &plain);
    if (FAILED(hr)) return hr;
    *dest = owned;
    return S_OK;
  }
  return VariantCopy(dest, &plain);
}

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  VARIANT source;
  VariantInit(&source);
  // Following references into a private copy lets dest be src and leaves src untouched on failure.
  HRESULT hr = VariantCopyInd(&source, src);
  if (FAILED(hr)) return hr;
  VARIANT out;
  hr = ChangeInto(out, source, flags, vt);
  VariantClear(&source);
  if (FAILED(hr)) return hr;
  // dest is cleared only once out is ready, so on any failure dest keeps its old value.
  VariantClear(dest);
  *dest = out;
  return S_OK;
}
