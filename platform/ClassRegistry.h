// The table of creatable classes by class id (and ProgID) through which
// CoCreateInstance and the platform runtime's creation functions find their
// factories. The recording host and the module register their classes here.
#pragma once

#include <string>
#include <string_view>

#include "platform/ClassFactory.h"

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** ppv);
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* reserved, REFIID riid, void** ppv);
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);

// The platform runtime's creation, used by the module for the host's classes.
HRESULT OrvAtlCoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** ppv);

template <class T>
HRESULT OrvAtlCoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, ComPtr<T>& out) {
  return OrvAtlCoCreateInstance(clsid, outer, context, IidOf<T>(), out.PutVoid());
}

namespace Orv::Corelink {
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** ppv);
}  // namespace Orv::Corelink

namespace platform {

class ClassRegistry {
 public:
  // Registers (or replaces) the factory of a class; progId may be empty.
  static void Register(REFCLSID clsid, IClassFactory* factory, std::u16string_view progId = {});
  static void Register(REFCLSID clsid, CreateFunction create, std::u16string_view progId = {});
  static void Unregister(REFCLSID clsid);
  static bool IsRegistered(REFCLSID clsid);

  // The next `count` creations of the class (0: all from now on) fail with hr,
  // before its factory is asked. Cleared by ClearFailures or Unregister.
  static void FailCreation(REFCLSID clsid, HRESULT hr, unsigned count = 1);
  static void ClearFailures();

  // How many instances of the class were created (successfully) so far.
  static unsigned CreationCount(REFCLSID clsid);

  // The factory; REGDB_E_CLASSNOTREG when the class is not registered.
  static HRESULT GetFactory(REFCLSID clsid, IClassFactory** factory);
  static HRESULT Create(REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv);
};

}  // namespace platform
