// The locale-aware comparison of strings for the user's default locale with no
// flags (tertiary strength: case and accents count), which every map ordered
// "as VarBstrCmp does" uses through BstrLess.
#pragma once

#include <string>
#include <string_view>

#include "platform/BstrHolder.h"
#include "platform/WinTypes.h"

constexpr HRESULT VARCMP_LT = 0;
constexpr HRESULT VARCMP_EQ = 1;
constexpr HRESULT VARCMP_GT = 2;
constexpr HRESULT VARCMP_NULL = 3;

constexpr ULONG NORM_IGNORECASE = 0x1;

// Compares two BSTRs by their stored lengths (a null BSTR is the empty text).
// Only flags 0 is supported (E_INVALIDARG otherwise); every locale id is taken
// as the user's default.
HRESULT VarBstrCmp(BSTR left, BSTR right, LCID lcid, ULONG flags);

namespace platform {

// <0, 0, >0 as the collator orders a and b.
int CollateCompare(std::u16string_view a, std::u16string_view b);

// Strict weak order for map keys: the collation order, with strings that the
// collator finds equal but that differ in their code units ordered by code
// units, so that distinct keys never merge. Look a raw BSTR up by
// platform::BstrView(b), which keeps its stored length.
struct BstrLess {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const;
  bool operator()(const BstrHolder& a, const BstrHolder& b) const { return (*this)(a.View(), b.View()); }
  bool operator()(const BstrHolder& a, std::u16string_view b) const { return (*this)(a.View(), b); }
  bool operator()(std::u16string_view a, const BstrHolder& b) const { return (*this)(a, b.View()); }
};

}  // namespace platform
