#include "platform/TypeTable.h"

namespace platform {
HRESULT CreateTypeInfo(const InterfaceEntry&, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}
HRESULT CreateTypeLibrary(const TypeLibraryEntry&, ITypeLib** lib) {
  if (lib) *lib = nullptr;
  return E_NOTIMPL;
}
void RegisterTypeLibrary(std::u16string_view, TypeLibraryEntry) {}
void UnregisterTypeLibrary(std::u16string_view) {}
}  // namespace platform

HRESULT LoadTypeLib(LPCOLESTR, ITypeLib** lib) {
  if (lib) *lib = nullptr;
  return TYPE_E_CANTLOADLIBRARY;
}
