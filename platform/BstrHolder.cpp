/*
 * Implements BstrHolder's copying and assignment. Every copy is made by AllocBstr from a
 * stored-length view, so embedded zeros are kept. Constructors turn a null allocation into a throw
 * through ThrowIfNull, while Assign, Append and CopyTo return E_OUTOFMEMORY. Every free of the
 * held BSTR goes through Empty.
 */
#include "platform/BstrHolder.h"

#include "platform/HResultError.h"

namespace {
std::u16string_view ViewOf(const OLECHAR* text) {
  return text ? std::u16string_view(text) : std::u16string_view();
}
}  // namespace

BstrHolder::BstrHolder(const OLECHAR* text) {
  // A zero-terminated text is copied only up to its first zero character.
  if (text) bstr_ = platform::ThrowIfNull(platform::AllocBstr(ViewOf(text)));
}

BstrHolder::BstrHolder(std::u16string_view text) : bstr_(platform::ThrowIfNull(platform::AllocBstr(text))) {}

BstrHolder::BstrHolder(const BstrHolder& other) {
  if (other.bstr_) bstr_ = platform::ThrowIfNull(platform::AllocBstr(other.View()));
}

BstrHolder BstrHolder::CopyOf(BSTR b) {
  BstrHolder h;
  if (b) h.bstr_ = platform::ThrowIfNull(platform::AllocBstr(platform::BstrView(b)));
  return h;
}

BstrHolder& BstrHolder::operator=(const BstrHolder& other) {
  if (this != &other) {
    // Copy first and then swap: if the copy throws, this holder keeps its old string; otherwise
    // the copy's destructor frees the old one.
    BstrHolder copy(other);
    std::swap(bstr_, copy.bstr_);
  }
  return *this;
}

BstrHolder& BstrHolder::operator=(BstrHolder&& other) noexcept {
  if (this != &other) {
    Empty();
    bstr_ = std::exchange(other.bstr_, nullptr);
  }
  return *this;
}

HRESULT BstrHolder::Assign(std::u16string_view text) {
  // The new BSTR is allocated before Attach frees the old one, so a text that views the held BSTR
  // is copied before it goes, and a failure leaves the holder as it was.
  BSTR fresh = platform::AllocBstr(text);
  if (!fresh) return E_OUTOFMEMORY;
  Attach(fresh);
  return S_OK;
}

HRESULT BstrHolder::Assign(const OLECHAR* text) {
  if (!text) {
    Empty();
    return S_OK;
  }
  return Assign(ViewOf(text));
}

HRESULT BstrHolder::Append(std::u16string_view text) {
  std::u16string joined(View());
  joined += text;
  return Assign(joined);
}

HRESULT BstrHolder::CopyTo(BSTR* out) const {
  if (!out) return E_POINTER;
  *out = nullptr;
  // A null holder gives a null out-value with S_OK, not an empty BSTR.
  if (!bstr_) return S_OK;
  *out = platform::AllocBstr(View());
  return *out ? S_OK : E_OUTOFMEMORY;
}

void BstrHolder::Empty() {
  SysFreeString(bstr_);
  bstr_ = nullptr;
}

void BstrHolder::Attach(BSTR b) {
  // Attaching the BSTR already held must not free it; otherwise the holder would point at freed
  // memory.
  if (b == bstr_) return;
  Empty();
  bstr_ = b;
}
