/*
 * Keeps the process-wide table from class id to factory, prog id, a scripted failure and a count
 * of creations that succeeded, all behind one mutex. Create checks for a scripted failure before
 * it uses the factory, runs the factory with the lock released, and then counts a success.
 * FailCreation can make an entry with no factory; such an entry yields only its failure or
 * REGDB_E_CLASSNOTREG, and ClearFailures removes it. CoCreateInstance, OrvAtlCoCreateInstance and
 * the Corelink CoCreateInstance all call Create and ignore the class context.
 */
#include "platform/ClassRegistry.h"

#include <map>
#include <mutex>
#include <string>

namespace {

struct ClassEntry {
  ComPtr<IClassFactory> factory;
  std::u16string progId;
  // The status Create returns, in place of creating, while a failure is scripted.
  HRESULT failWith = S_OK;
  // Counts down by one on each Create it fails.
  unsigned failuresLeft = 0;  // with failForever false
  bool failForever = false;
  // Counts successful creations only; scripted or factory failures leave it unchanged.
  unsigned created = 0;
};

struct Registry {
  std::mutex mutex;
  std::map<CLSID, ClassEntry> classes;
};

Registry& TheRegistry() {
  // The table is never destroyed, so it can still be used while other static objects are being
  // destroyed at exit.
  static Registry* r = new Registry;
  return *r;
}

}  // namespace

namespace platform {

void ClassRegistry::Register(REFCLSID clsid, IClassFactory* factory, std::u16string_view progId) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // Registering again replaces the factory and prog id but keeps any scripted failure and the
  // creation count.
  ClassEntry& e = r.classes[clsid];
  e.factory = factory;
  e.progId = std::u16string(progId);
}

void ClassRegistry::Register(REFCLSID clsid, CreateFunction create, std::u16string_view progId) {
  ComPtr<FunctionClassFactory> factory = MakeComObject<FunctionClassFactory>(std::move(create));
  Register(clsid, factory.Get(), progId);
}

void ClassRegistry::Unregister(REFCLSID clsid) {
  // Because it is declared before the guard, it is destroyed after the unlock; locals end in
  // reverse order.
  ComPtr<IClassFactory> dropped;  // released outside the lock
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.classes.find(clsid);
  if (it == r.classes.end()) return;
  dropped = std::move(it->second.factory);
  r.classes.erase(it);
}

bool ClassRegistry::IsRegistered(REFCLSID clsid) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return r.classes.count(clsid) != 0;
}

void ClassRegistry::FailCreation(REFCLSID clsid, HRESULT hr, unsigned count) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // operator[] makes an entry when none exists, so a failure can be scripted for a class that is
  // not yet registered.
  ClassEntry& e = r.classes[clsid];
  e.failWith = hr;
  // A count of 0 fails every Create until ClearFailures runs; a count of 2 fails the next two
  // Creates, after which creation works again.
  e.failForever = count == 0;
  e.failuresLeft = count;
}

void ClassRegistry::ClearFailures() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  for (auto it = r.classes.begin(); it != r.classes.end();) {
    it->second.failForever = false;
    it->second.failuresLeft = 0;
    // An entry made only to hold a failure goes.
    it = it->second.factory ? std::next(it) : r.classes.erase(it);
  }
}

unsigned ClassRegistry::CreationCount(REFCLSID clsid) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.classes.find(clsid);
  return it == r.classes.end() ? 0 : it->second.created;
}

HRESULT ClassRegistry::GetFactory(REFCLSID clsid, IClassFactory** factory) {
  if (!factory) return E_POINTER;
  *factory = nullptr;
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.classes.find(clsid);
  // An entry that holds only a scripted failure counts as not registered here, although Create
  // would return its failure.
  if (it == r.classes.end() || !it->second.factory) return REGDB_E_CLASSNOTREG;
  *factory = it->second.factory.Get();
  (*factory)->AddRef();
  return S_OK;
}

HRESULT ClassRegistry::Create(REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  ComPtr<IClassFactory> factory;
  {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.classes.find(clsid);
    if (it == r.classes.end()) return REGDB_E_CLASSNOTREG;
    ClassEntry& e = it->second;
    // A scripted failure comes before the factory check. Example: with failuresLeft 1, failWith is
    // returned once and the next call reaches the factory.
    if (e.failForever || e.failuresLeft > 0) {
      if (e.failuresLeft > 0) --e.failuresLeft;
      return e.failWith;
    }
    if (!e.factory) return REGDB_E_CLASSNOTREG;
    // The local ComPtr keeps the factory for the call even if Unregister runs in the meantime.
    factory = e.factory;
  }
  // The factory runs outside the lock: a creation may create other classes.
  const HRESULT hr = factory->CreateInstance(outer, riid, ppv);
  if (SUCCEEDED(hr)) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.classes.find(clsid);
    // The entry is looked up again because it may have been unregistered while the factory ran; in
    // that case nothing is counted.
    if (it != r.classes.end()) ++it->second.created;
  }
  return hr;
}

}  // namespace platform

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD, REFIID riid, void** ppv) {
  return platform::ClassRegistry::Create(clsid, outer, riid, ppv);
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD, void*, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  ComPtr<IClassFactory> factory;
  const HRESULT hr = platform::ClassRegistry::GetFactory(clsid, factory.Put());
  if (FAILED(hr)) return hr;
  // The factory answers riid itself, so a caller may ask for IClassFactory or any other interface
  // it gives.
  return factory->QueryInterface(riid, ppv);
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  for (const auto& [id, entry] : r.classes) {
    // Only entries with a factory match. The map is ordered by class id, so if several entries
    // share a prog id, the lowest id wins.
    if (entry.factory && entry.progId == progId) {
      *clsid = id;
      return S_OK;
    }
  }
  *clsid = GUID_NULL;
  // On this failure *clsid has already been set to GUID_NULL.
  return CO_E_CLASSSTRING;
}

HRESULT OrvAtlCoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD, REFIID riid, void** ppv) {
  return platform::ClassRegistry::Create(clsid, outer, riid, ppv);
}

namespace Orv::Corelink {
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD, REFIID riid, void** ppv) {
  return platform::ClassRegistry::Create(clsid, outer, riid, ppv);
}
}  // namespace Orv::Corelink
