/*
 * The component server's module, with one object-map entry: the plug-in co-class, built by
 * CreatePlugInObject through CQXPlugInObject::Create. GetClassObject makes each entry's class
 * factory once under lock_ and hands out the cached one. Term drops the factories, then runs the
 * registered clean-ups outside both locks. The type library is registered on the first
 * TypeLibraryFile call.
 */
#include "plugin/ComModule.h"

#include "host/TypeLibrary.h"
#include "host/TypeLibraryDescription.h"
#include "platform/ComObject.h"
#include "platform/Module.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/EnvironmentSetup.h"
#include "plugin/InterfaceGuard.h"
#include "plugin/RegisteredCoClasses.h"

namespace {

HRESULT CreatePlugInObject(IUnknown* outer, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // Aggregation is refused: the object cannot serve as an inner object.
  if (outer) return CLASS_E_NOAGGREGATION;
  return GuardInterfaceCall([&] {
    ComPtr<CQXPlugInObject> object;
    const HRESULT hr = CQXPlugInObject::Create(&object);
    if (FAILED(hr)) return hr;
    // If QueryInterface fails, the reference held here is released when the lambda ends.
    return object->QueryInterface(riid, ppv);
  });
}

const ObjectMapEntry kObjectMap[] = {
    {&CLSID_QXPlugInObjectPE, &UpdateRegistry, &CreatePlugInObject},
};

}  // namespace

ComModule& ComModule::Instance() {
  static ComModule module;
  return module;
}

void ComModule::Init(HMODULE module) {
  module_ = module;
  // One factory slot per object-map entry, empty until GetClassObject fills it.
  factories_.resize(std::size(kObjectMap));
}

std::u16string ComModule::TypeLibraryFile() {
  // call_once registers at most once, even with concurrent callers. An empty file name skips
  // registration but still uses up the flag.
  std::call_once(typeLibraryOnce_, [this] {
    const std::u16string file = GetModuleFileNameWide(module_);
    if (!file.empty()) platform::RegisterTypeLibrary(file, QXPlugInPETypeLibrary());
  });
  // The file name is read again on every call, not cached.
  return GetModuleFileNameWide(module_);
}

void ComModule::Term() {
  std::vector<std::pair<const void*, std::function<void()>>> cleanups;
  {
    std::lock_guard lock(cleanupLock_);
    // Swapping the list out under the lock lets the clean-ups run without cleanupLock_ held, so a
    // clean-up may call AddTermFunc or RemoveTermFuncs without deadlocking.
    cleanups.swap(cleanups_);
  }
  {
    std::lock_guard lock(lock_);
    factories_.clear();
  }
  for (auto it = cleanups.rbegin(); it != cleanups.rend(); ++it) it->second();
}

const GUID& ComModule::LibraryId() const { return LIBID_QXPLUGINPELib; }

void ComModule::AddTermFunc(const void* owner, std::function<void()> cleanup) {
  std::lock_guard lock(cleanupLock_);
  cleanups_.emplace_back(owner, std::move(cleanup));
}

void ComModule::RemoveTermFuncs(const void* owner) {
  std::lock_guard lock(cleanupLock_);
  // Removes every clean-up of the owner, however many were added.
  std::erase_if(cleanups_, [&](const auto& cleanup) { return cleanup.first == owner; });
}

HRESULT ComModule::GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  for (std::size_t i = 0; i < std::size(kObjectMap); ++i) {
    if (*kObjectMap[i].clsid != clsid) continue;
    return GuardInterfaceCall([&] {
      ComPtr<IClassFactory> factory;
      {
        std::lock_guard lock(lock_);
        // Resizing here covers a call made before Init sized the slots.
        if (factories_.size() <= i) factories_.resize(std::size(kObjectMap));
        if (!factories_[i]) {
          // lock_ is held while the factory is made, so two callers never make two factories for
          // one class.
          const auto made = platform::MakeComObject<platform::FunctionClassFactory>(kObjectMap[i].createInstance);
          if (!made) return E_OUTOFMEMORY;
          factories_[i] = made.Get();
        }
        factory = factories_[i];
      }
      // QueryInterface runs on the local reference after lock_ is released.
      return factory->QueryInterface(riid, ppv);
    });
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ComModule::UpdateObjectMapRegistry(BOOL doRegister) {
  HRESULT result = S_OK;
  for (const ObjectMapEntry& entry : kObjectMap) {
    const HRESULT hr = entry.updateRegistry(doRegister);
    // Every hook runs even after one fails; the last failure is the one returned.
    if (FAILED(hr)) result = hr;
  }
  return result;
}

HMODULE ThisModule() { return ComModule::Instance().Handle(); }
