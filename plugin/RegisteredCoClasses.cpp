#include "plugin/RegisteredCoClasses.h"

#include <utility>
#include <vector>

#include "host/TypeLibrary.h"
#include "platform/TaskMemory.h"
#include "plugin/ComModule.h"

namespace {

struct RegisteredCoClass {
  BSTR progId = nullptr;
  CLSID* classId = nullptr;
};

// Filled by the registry hook during a listing, emptied when the listing
// hands the entries to its caller.
std::vector<RegisteredCoClass> registeredCoClasses;
bool listingMode = false;

template <class T>
T* CopyToTaskMemory(const T& value) {
  auto* copy = static_cast<T*>(OrvCoTaskMemAlloc(sizeof(T)));
  if (copy) *copy = value;
  return copy;
}

void FreeListed() {
  for (RegisteredCoClass& entry : registeredCoClasses) {
    SysFreeString(entry.progId);
    OrvCoTaskMemFree(entry.classId);
  }
  registeredCoClasses.clear();
}

}  // namespace

HRESULT UpdateRegistry(BOOL) {
  if (!listingMode) return S_OK;
  RegisteredCoClass entry{OrvSysAllocString(kPlugInProgId), CopyToTaskMemory(CLSID_QXPlugInObjectPE)};
  if (!entry.progId || !entry.classId) {
    SysFreeString(entry.progId);
    OrvCoTaskMemFree(entry.classId);
    return E_FAIL;
  }
  registeredCoClasses.push_back(entry);
  return S_OK;
}

HRESULT ListRegisteredCoClasses(ULONG* count, BSTR** progIds, CLSID*** classIds) {
  if (!count || !progIds || !classIds) return E_POINTER;
  *count = 0;
  *progIds = nullptr;
  *classIds = nullptr;
  listingMode = true;
  FreeListed();
  ComModule::Instance().UpdateObjectMapRegistry(TRUE);
  const std::size_t n = registeredCoClasses.size();
  if (n == 0) return S_OK;
  auto* names = static_cast<BSTR*>(OrvCoTaskMemAlloc(n * sizeof(BSTR)));
  auto* ids = static_cast<CLSID**>(OrvCoTaskMemAlloc(n * sizeof(CLSID*)));
  if (!names || !ids) {
    // Nothing is handed out, so nothing may stay behind.
    OrvCoTaskMemFree(names);
    OrvCoTaskMemFree(ids);
    FreeListed();
    return S_OK;
  }
  for (std::size_t i = 0; i < n; ++i) {
    names[i] = registeredCoClasses[i].progId;
    ids[i] = registeredCoClasses[i].classId;
  }
  registeredCoClasses.clear();  // the caller owns the entries now
  *count = static_cast<ULONG>(n);
  *progIds = names;
  *classIds = ids;
  return S_OK;
}

HRESULT ListRuntimeRegisteredCoClasses(ULONG* count, CLSID***, GUID***) {
  if (!count) return E_POINTER;
  // The co-class is not registered at run time: nothing to list, the arrays
  // stay as they are.
  *count = 0;
  return S_OK;
}
