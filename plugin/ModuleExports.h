// The module's exported entries, through which the platform runtime and the
// host find the plug-in co-class, and the reasons DllMain is called with.
// The shared library exports exactly these and the TOOLKIT's start and end
// entries (ToolkitEntries.h).
#pragma once

#include "platform/Bstr.h"
#include "platform/Guid.h"
#include "platform/WinTypes.h"

inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;

extern "C" {

// The storage interface of the host's streams (the identity of IStorage).
extern const IID IID_IOrvStorage;

// Sets the module up when it is loaded and ends it when it is unloaded.
BOOL DllMain(HMODULE module, DWORD reason, void* reserved);
// The class factory of the plug-in co-class; CLASS_E_CLASSNOTAVAILABLE for
// any other class.
HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv);
// Always S_FALSE: the module stays loaded for the life of the process.
HRESULT DllCanUnloadNow();
// The co-classes for the runtime to register (RegisteredCoClasses.h); 0.
HRESULT DllRegisteredCoClasses(ULONG* count, BSTR** progIds, CLSID*** classIds);
// None: count 0, the arrays untouched; 0.
HRESULT DllRuntimeRegisteredCoClasses(ULONG* count, CLSID*** classIds, GUID*** categories);

}  // extern "C"

// How a loader calls them.
using DllGetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);
using DllCanUnloadNowFunction = HRESULT (*)();
using DllRegisteredCoClassesFunction = HRESULT (*)(ULONG*, BSTR**, CLSID***);
using DllRuntimeRegisteredCoClassesFunction = HRESULT (*)(ULONG*, CLSID***, GUID***);
