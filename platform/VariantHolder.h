// Scope-bound VARIANT: cleared when the holder ends. Constructors that copy a
// BSTR raise HResultError(E_OUTOFMEMORY) when the copy cannot be made.
#pragma once

#include <string_view>

#include "platform/Variant.h"

class VariantHolder : public VARIANT {
 public:
  VariantHolder() { VariantInit(this); }
  explicit VariantHolder(LONG value);
  explicit VariantHolder(double value);
  explicit VariantHolder(bool value);
  explicit VariantHolder(std::u16string_view text);
  explicit VariantHolder(const OLECHAR* text);
  // Takes a new reference on the object.
  explicit VariantHolder(IUnknown* object);
  explicit VariantHolder(IDispatch* object);
  explicit VariantHolder(const VARIANT& other);
  VariantHolder(const VariantHolder& other) : VariantHolder(static_cast<const VARIANT&>(other)) {}
  VariantHolder(VariantHolder&& other) noexcept;
  ~VariantHolder() { VariantClear(this); }

  VariantHolder& operator=(const VariantHolder& other);
  VariantHolder& operator=(VariantHolder&& other) noexcept;

  HRESULT CopyTo(VARIANT* dest) const { return VariantCopy(dest, this); }
  // Moves the value out into dest (dest is cleared first); the holder becomes empty.
  HRESULT Detach(VARIANT* dest);
  void Clear() { VariantClear(this); }
  HRESULT ChangeType(VARTYPE vt) { return VariantChangeType(this, this, 0, vt); }
};
