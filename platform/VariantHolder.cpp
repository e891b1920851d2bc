/*
 * Implements a VARIANT that owns its value. Each constructor starts from the empty variant, then
 * stores a value it owns, a copied BSTR or an added reference. Copies go through VariantCopy and
 * raise HResultError on failure; moves take over the bits and leave the source empty, so the value
 * is released once.
 */
#include "platform/VariantHolder.h"

#include <utility>

#include "platform/Bstr.h"
#include "platform/Dispatch.h"
#include "platform/HResultError.h"

VariantHolder::VariantHolder(LONG value) : VariantHolder() {
  vt = VT_I4;
  lVal = value;
}

VariantHolder::VariantHolder(double value) : VariantHolder() {
  vt = VT_R8;
  dblVal = value;
}

VariantHolder::VariantHolder(bool value) : VariantHolder() {
  vt = VT_BOOL;
  boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

VariantHolder::VariantHolder(std::u16string_view text) : VariantHolder() {
  bstrVal = platform::ThrowIfNull(platform::AllocBstr(text));
  vt = VT_BSTR;
}

// A null pointer is taken as empty text, so the holder still becomes VT_BSTR.
VariantHolder::VariantHolder(const OLECHAR* text)
    : VariantHolder(text ? std::u16string_view(text) : std::u16string_view()) {}

VariantHolder::VariantHolder(IUnknown* object) : VariantHolder() {
  vt = VT_UNKNOWN;
  punkVal = object;
  if (object) object->AddRef();
}

VariantHolder::VariantHolder(IDispatch* object) : VariantHolder() {
  vt = VT_DISPATCH;
  pdispVal = object;
  if (object) object->AddRef();
}

VariantHolder::VariantHolder(const VARIANT& other) : VariantHolder() {
  const HRESULT hr = VariantCopy(this, &other);
  if (FAILED(hr)) throw platform::HResultError(hr);
}

// The source is reset to VT_EMPTY so that its destructor frees nothing.
VariantHolder::VariantHolder(VariantHolder&& other) noexcept : VARIANT(other) { VariantInit(&other); }

VariantHolder& VariantHolder::operator=(const VariantHolder& other) {
  if (this != &other) {
    const HRESULT hr = VariantCopy(this, &other);
    if (FAILED(hr)) throw platform::HResultError(hr);
  }
  return *this;
}

VariantHolder& VariantHolder::operator=(VariantHolder&& other) noexcept {
  if (this != &other) {
    VariantClear(this);
    // Takes over the source's BSTR or reference without copying or AddRef, after releasing the old
    // value.
    static_cast<VARIANT&>(*this) = other;
    VariantInit(&other);
  }
  return *this;
}

HRESULT VariantHolder::Detach(VARIANT* dest) {
  if (!dest) return E_POINTER;
  // When dest is this holder, the value stays in place and S_OK is returned.
  if (dest != this) {
    VariantClear(dest);
    *dest = *this;
    VariantInit(this);
  }
  return S_OK;
}
