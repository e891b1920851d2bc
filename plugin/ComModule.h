// The module object of the component server: the module's handle, its object
// map (the creatable classes, here the one plug-in co-class), the type
// library's identity, the lock that guards the lazily built shared objects
// (cached class factories, type information) and the clean-up functions run
// when the module ends. One per process.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ClassFactory.h"
#include "platform/Guid.h"
#include "platform/WinTypes.h"

// One creatable class.
struct ObjectMapEntry {
  const CLSID* clsid;
  // The registry hook (see RegisteredCoClasses.h).
  HRESULT (*updateRegistry)(BOOL doRegister);
  // Creates one instance (no outer object) and answers the interface asked for.
  HRESULT (*createInstance)(IUnknown* outer, REFIID riid, void** ppv);
};

class ComModule {
 public:
  static ComModule& Instance();

  // The module is loaded (handle: its own) and unloaded.
  void Init(HMODULE module);
  void Term();

  HMODULE Handle() const { return module_; }
  // The module's file name under which its type library resource is found;
  // the resource is made known on first use (not while the module loads,
  // when the loader may not be asked about modules).
  std::u16string TypeLibraryFile();
  const GUID& LibraryId() const;
  std::mutex& CriticalSection() { return lock_; }
  // Runs when the module ends, the latest added first; an owner that ends
  // before the module takes its clean-ups back.
  void AddTermFunc(const void* owner, std::function<void()> cleanup);
  void RemoveTermFuncs(const void* owner);

  // The class factory of a class of the object map (made once and kept);
  // CLASS_E_CLASSNOTAVAILABLE for any other class.
  HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv);
  // Calls the registry hook of every class of the object map.
  HRESULT UpdateObjectMapRegistry(BOOL doRegister);

 private:
  ComModule() = default;

  HMODULE module_ = nullptr;
  std::once_flag typeLibraryOnce_;
  std::mutex lock_;
  std::mutex cleanupLock_;  // its own: clean-ups are added while lock_ is held
  std::vector<std::pair<const void*, std::function<void()>>> cleanups_;
  std::vector<ComPtr<IClassFactory>> factories_;  // one slot per object-map entry
};

// The module's own handle, as its entry kept it.
HMODULE ThisModule();
