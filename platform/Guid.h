// Globally unique identifiers of interfaces and classes.
#pragma once

#include "platform/WinTypes.h"

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];

  // Compares field by field, so padding bytes never affect equality.
  friend constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.Data4[i] != b.Data4[i]) return false;
    return true;
  }
  // Orders by Data1, Data2 and Data3, then by the eight bytes in sequence. This gives a strict
  // ordering, so GUIDs can key ordered containers such as std::map.
  friend constexpr bool operator<(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1) return a.Data1 < b.Data1;
    if (a.Data2 != b.Data2) return a.Data2 < b.Data2;
    if (a.Data3 != b.Data3) return a.Data3 < b.Data3;
    for (int i = 0; i < 8; ++i)
      if (a.Data4[i] != b.Data4[i]) return a.Data4[i] < b.Data4[i];
    return false;
  }
};

using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using REFGUID = const GUID&;

inline constexpr GUID GUID_NULL{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
inline bool IsEqualIID(REFIID a, REFIID b) { return a == b; }
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return a == b; }

// Binds an interface type to its identity: declare
//   QX_DECLARE_IID(IFoo, 0x..., 0x..., 0x..., 0x.., ...)
// after the interface, then __uuidof-style lookups use IidOf<IFoo>().
template <class T>
struct InterfaceId;

// Compiles only for interfaces that have an InterfaceId specialisation, which QX_DECLARE_IID
// supplies; the primary template is never defined.
template <class T>
constexpr const IID& IidOf() {
  return InterfaceId<T>::value;
}

// Defines the IID_ constant and the specialisation together, so IidOf<T>() and IID_T refer to the
// same object. Use it at global scope, since it specialises the global InterfaceId.
#define QX_DECLARE_IID(Iface, d1, d2, d3, b0, b1, b2, b3, b4, b5, b6, b7)       \
  inline constexpr IID IID_##Iface{d1, d2, d3, {b0, b1, b2, b3, b4, b5, b6, b7}}; \
  template <>                                                                    \
  struct InterfaceId<Iface> {                                                    \
    static constexpr const IID& value = IID_##Iface;                             \
  }
