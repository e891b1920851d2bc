/*
 * Gives the platform runtime and the host the module's exported entries, each forwarding to the
 * ComModule singleton or to the co-class lists. A file-scope object plays the loader's part by
 * calling DllMain itself: with the attach reason when it is constructed and with the detach reason
 * when it is destroyed.
 */
#include "plugin/ModuleExports.h"

#include "platform/Module.h"
#include "platform/Storage.h"
#include "plugin/ComModule.h"
#include "plugin/RegisteredCoClasses.h"

extern "C" {

// A query for IID_IOrvStorage is a query for IStorage, because the two identities are equal.
const IID IID_IOrvStorage = IID_IStorage;

BOOL DllMain(HMODULE module, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) {
    ComModule::Instance().Init(module);
    // After this, the module gets no calls for threads starting or ending, only for the process.
    DisableThreadLibraryCalls(module);
  } else if (reason == DLL_PROCESS_DETACH) {
    ComModule::Instance().Term();
  }
  return TRUE;
}

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
  return ComModule::Instance().GetClassObject(clsid, riid, ppv);
}

HRESULT DllCanUnloadNow() { return S_FALSE; }

HRESULT DllRegisteredCoClasses(ULONG* count, BSTR** progIds, CLSID*** classIds) {
  return ListRegisteredCoClasses(count, progIds, classIds);
}

HRESULT DllRuntimeRegisteredCoClasses(ULONG* count, CLSID*** classIds, GUID*** categories) {
  return ListRuntimeRegisteredCoClasses(count, classIds, categories);
}

}  // extern "C"

namespace {

// The loader's calls of DllMain: when the module's code is loaded into the
// process and when it leaves it.
struct ModuleLoad {
  // The module handle is found from the address of DllMain, which lies inside this module.
  ModuleLoad() {
    DllMain(platform::ModuleOfAddress(reinterpret_cast<const void*>(&DllMain)), DLL_PROCESS_ATTACH, nullptr);
  }
  ~ModuleLoad() { DllMain(ThisModule(), DLL_PROCESS_DETACH, nullptr); }
};
// This is a static object, so its constructor runs during the static initialisation of the module.
// The language leaves its order against the statics of other source files unspecified.
const ModuleLoad moduleLoad;

}  // namespace
