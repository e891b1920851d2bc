// Invokers for table-driven type information: MakeInvoker<&IFace::Method>()
// gives a DispInvoker that converts the VARIANT arguments (in declared order,
// taken from the back of rgvarg) to the member's parameter types and calls it.
//
// Parameter types: LONG, ULONG, SHORT (also VARIANT_BOOL), double, float, BSTR
// (or LPCOLESTR), VARIANT, const VARIANT&, interface pointers; out-parameters
// as pointers to those (VARIANT* included). An out-parameter is bound to a VT_BYREF argument
// of its type, or, when it is the last parameter and its argument is missing,
// to the call's result (the [out, retval] convention).
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/Dispatch.h"
#include "platform/TypeTable.h"
#include "platform/VariantHolder.h"

namespace platform {
namespace dispinvoke {

// An in-parameter of a plain value kept in a VARIANT of type Vt.
template <class T, VARTYPE Vt>
struct ValueIn {
  VariantHolder held;
  static constexpr bool kOut = false;
  HRESULT Load(VARIANT& arg) {
    HRESULT hr = VariantCopyInd(&held, &arg);
    if (SUCCEEDED(hr)) hr = VariantChangeType(&held, &held, 0, Vt);
    return hr;
  }
  void BindResult() {}
  void Store(VARIANT*) {}
  T Get() {
    if constexpr (Vt == VT_I4) return held.lVal;
    else if constexpr (Vt == VT_UI4) return held.ulVal;
    else if constexpr (Vt == VT_I2) return held.iVal;
    else if constexpr (Vt == VT_R8) return held.dblVal;
    else if constexpr (Vt == VT_R4) return held.fltVal;
    else if constexpr (Vt == VT_BSTR) return held.bstrVal;
  }
};

// An in-parameter of interface type I.
template <class I>
struct InterfaceIn {
  ComPtr<I> held;
  static constexpr bool kOut = false;
  HRESULT Load(VARIANT& arg) {
    VariantHolder v;
    HRESULT hr = VariantCopyInd(&v, &arg);
    if (FAILED(hr)) return hr;
    if (v.vt == VT_EMPTY || v.vt == VT_NULL) return S_OK;
    if (v.vt != VT_UNKNOWN && v.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
    if (!v.punkVal) return S_OK;
    return SUCCEEDED(v.punkVal->QueryInterface(IidOf<I>(), held.PutVoid())) ? S_OK : DISP_E_TYPEMISMATCH;
  }
  void BindResult() {}
  void Store(VARIANT*) {}
  I* Get() { return held.Get(); }
};

struct VariantIn {
  VariantHolder held;
  static constexpr bool kOut = false;
  HRESULT Load(VARIANT& arg) { return VariantCopyInd(&held, &arg); }
  void BindResult() {}
  void Store(VARIANT*) {}
  VARIANT& Get() { return held; }
};

// An out-parameter of a plain value: a byref argument of type Vt, or the result.
template <class T, VARTYPE Vt>
struct ValueOut {
  T local{};
  T* target = nullptr;
  static constexpr bool kOut = true;
  HRESULT Load(VARIANT& arg) {
    if (arg.vt != (VT_BYREF | Vt)) return DISP_E_TYPEMISMATCH;
    target = static_cast<T*>(arg.byref);
    return S_OK;
  }
  void BindResult() { target = &local; }
  // Moves the value into result, or frees it when there is no result.
  void Store(VARIANT* result) {
    if (result) {
      VariantClear(result);
      result->vt = Vt;
      if constexpr (Vt == VT_I4) result->lVal = local;
      else if constexpr (Vt == VT_UI4) result->ulVal = local;
      else if constexpr (Vt == VT_I2) result->iVal = local;
      else if constexpr (Vt == VT_R8) result->dblVal = local;
      else if constexpr (Vt == VT_R4) result->fltVal = local;
      else if constexpr (Vt == VT_BSTR) result->bstrVal = local;
    } else if constexpr (Vt == VT_BSTR) {
      SysFreeString(local);
    }
    local = T{};
  }
  T* Get() { return target; }
};

// An out-parameter of interface type I (byref only for IUnknown and IDispatch).
template <class I>
struct InterfaceOut {
  I* local = nullptr;
  I** target = nullptr;
  static constexpr bool kOut = true;
  static constexpr VARTYPE kVt = std::is_base_of_v<IDispatch, I> ? VT_DISPATCH : VT_UNKNOWN;
  HRESULT Load(VARIANT& arg) {
    if constexpr (std::is_same_v<I, IUnknown> || std::is_same_v<I, IDispatch>) {
      if (arg.vt == (VT_BYREF | kVt)) {
        target = reinterpret_cast<I**>(arg.byref);
        return S_OK;
      }
    }
    return DISP_E_TYPEMISMATCH;
  }
  void BindResult() { target = &local; }
  void Store(VARIANT* result) {
    if (result && local) {
      VariantClear(result);
      result->vt = kVt;
      if constexpr (kVt == VT_DISPATCH) result->pdispVal = local;
      else result->punkVal = local;
    } else if (result) {
      VariantClear(result);
      result->vt = kVt;
      result->punkVal = nullptr;
    } else if (local) {
      local->Release();
    }
    local = nullptr;
  }
  I** Get() { return target; }
};

// VARIANT*: a byref VARIANT argument, the argument itself, or the result.
struct VariantOut {
  VARIANT local{};
  VARIANT* target = nullptr;
  static constexpr bool kOut = true;
  HRESULT Load(VARIANT& arg) {
    target = arg.vt == (VT_BYREF | VT_VARIANT) ? arg.pvarVal : &arg;
    return S_OK;
  }
  void BindResult() {
    VariantInit(&local);
    target = &local;
  }
  void Store(VARIANT* result) {
    if (result) {
      VariantClear(result);
      *result = local;
    } else {
      VariantClear(&local);
    }
    VariantInit(&local);
  }
  VARIANT* Get() { return target; }
};

template <class T, class = void>
struct BinderOf;
template <> struct BinderOf<LONG> { using type = ValueIn<LONG, VT_I4>; };
template <> struct BinderOf<ULONG> { using type = ValueIn<ULONG, VT_UI4>; };
template <> struct BinderOf<SHORT> { using type = ValueIn<SHORT, VT_I2>; };
template <> struct BinderOf<double> { using type = ValueIn<double, VT_R8>; };
template <> struct BinderOf<float> { using type = ValueIn<float, VT_R4>; };
template <> struct BinderOf<BSTR> { using type = ValueIn<BSTR, VT_BSTR>; };
template <> struct BinderOf<LPCOLESTR> { using type = ValueIn<BSTR, VT_BSTR>; };
template <> struct BinderOf<VARIANT> { using type = VariantIn; };
template <> struct BinderOf<LONG*> { using type = ValueOut<LONG, VT_I4>; };
template <> struct BinderOf<ULONG*> { using type = ValueOut<ULONG, VT_UI4>; };
template <> struct BinderOf<SHORT*> { using type = ValueOut<SHORT, VT_I2>; };
template <> struct BinderOf<double*> { using type = ValueOut<double, VT_R8>; };
template <> struct BinderOf<float*> { using type = ValueOut<float, VT_R4>; };
template <> struct BinderOf<BSTR*> { using type = ValueOut<BSTR, VT_BSTR>; };
template <> struct BinderOf<VARIANT*> { using type = VariantOut; };
template <class I>
struct BinderOf<I*, std::enable_if_t<std::is_base_of_v<IUnknown, I>>> {
  using type = InterfaceIn<I>;
};
template <class I>
struct BinderOf<I**, std::enable_if_t<std::is_base_of_v<IUnknown, I>>> {
  using type = InterfaceOut<I>;
};

// Parameters are bound by their type without reference and const.
template <class A>
using Binder = typename BinderOf<std::remove_cv_t<std::remove_reference_t<A>>>::type;

template <class M>
struct MemberTraits;
template <class C, class... A>
struct MemberTraits<HRESULT (C::*)(A...)> {
  using Class = C;
  using Binders = std::tuple<Binder<A>...>;
  static constexpr std::size_t kCount = sizeof...(A);
};

template <auto Method, std::size_t... I>
HRESULT InvokeWith(void* instance, DISPPARAMS* params, VARIANT* result, UINT* argError, std::index_sequence<I...>) {
  using Traits = MemberTraits<decltype(Method)>;
  constexpr std::size_t n = Traits::kCount;
  const UINT given = params ? params->cArgs : 0;
  bool toResult = false;
  if constexpr (n > 0) toResult = std::tuple_element_t<n - 1, typename Traits::Binders>::kOut && given + 1 == n;
  if (given != n && !toResult) return DISP_E_BADPARAMCOUNT;
  typename Traits::Binders binders;
  HRESULT hr = S_OK;
  [[maybe_unused]] auto bind = [&](auto& binder, std::size_t i) {
    if (i >= given) {
      binder.BindResult();
      return true;
    }
    const UINT at = given - 1 - static_cast<UINT>(i);
    hr = binder.Load(params->rgvarg[at]);
    if (FAILED(hr) && argError) *argError = at;
    return SUCCEEDED(hr);
  };
  (void)bind;  // unused for a member without parameters
  if (!(bind(std::get<I>(binders), I) && ...)) return hr;
  hr = (static_cast<typename Traits::Class*>(instance)->*Method)(std::get<I>(binders).Get()...);
  if constexpr (n > 0) {
    if (toResult) std::get<n - 1>(binders).Store(SUCCEEDED(hr) ? result : nullptr);
  }
  return hr;
}

template <auto Method>
HRESULT Invoke(void* instance, DISPPARAMS* params, VARIANT* result, UINT* argError) {
  constexpr std::size_t n = MemberTraits<decltype(Method)>::kCount;
  return InvokeWith<Method>(instance, params, result, argError, std::make_index_sequence<n>());
}

}  // namespace dispinvoke

template <auto Method>
constexpr DispInvoker MakeInvoker() {
  return &dispinvoke::Invoke<Method>;
}

}  // namespace platform
