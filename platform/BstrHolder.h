// Scope-bound owner of one BSTR: frees it when the holder ends. Constructors
// raise HResultError(E_OUTOFMEMORY) when the copy cannot be allocated; the
// Assign/Append/CopyTo functions return the HRESULT instead.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/Bstr.h"
#include "platform/WinTypes.h"

class BstrHolder {
 public:
  BstrHolder() = default;
  // Copies a zero-terminated text; null gives a null BSTR.
  BstrHolder(const OLECHAR* text);
  explicit BstrHolder(std::u16string_view text);
  explicit BstrHolder(const std::u16string& text) : BstrHolder(std::u16string_view(text)) {}
  // Copies the characters of another holder (embedded zeros kept).
  BstrHolder(const BstrHolder& other);
  BstrHolder(BstrHolder&& other) noexcept : bstr_(std::exchange(other.bstr_, nullptr)) {}
  ~BstrHolder() { Empty(); }

  BstrHolder& operator=(const BstrHolder& other);
  BstrHolder& operator=(BstrHolder&& other) noexcept;

  // Takes ownership of a BSTR the caller allocated.
  static BstrHolder Adopt(BSTR b) {
    BstrHolder h;
    h.bstr_ = b;
    return h;
  }
  // Copies the characters of a BSTR by its stored length.
  static BstrHolder CopyOf(BSTR b);

  HRESULT Assign(std::u16string_view text);
  HRESULT Assign(const OLECHAR* text);
  HRESULT Append(std::u16string_view text);
  // A new copy for an out-parameter; the holder keeps its own.
  HRESULT CopyTo(BSTR* out) const;

  void Empty();
  void Attach(BSTR b);
  BSTR Detach() { return std::exchange(bstr_, nullptr); }
  // Frees what is held and hands out the slot for an out-parameter.
  BSTR* Put() {
    Empty();
    return &bstr_;
  }

  BSTR Get() const { return bstr_; }
  operator BSTR() const { return bstr_; }
  bool IsNull() const { return bstr_ == nullptr; }
  UINT Length() const { return SysStringLen(bstr_); }
  UINT ByteLength() const { return SysStringByteLen(bstr_); }
  std::u16string_view View() const { return platform::BstrView(bstr_); }
  std::u16string ToU16String() const { return std::u16string(View()); }

  // Character-wise equality; a null holder equals the empty text.
  friend bool operator==(const BstrHolder& a, const BstrHolder& b) { return a.View() == b.View(); }
  friend bool operator==(const BstrHolder& a, std::u16string_view b) { return a.View() == b; }
  friend bool operator==(const BstrHolder& a, const OLECHAR* b) {
    return a.View() == (b ? std::u16string_view(b) : std::u16string_view());
  }

 private:
  BSTR bstr_ = nullptr;
};
