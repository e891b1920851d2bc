// The type information of one dispatch interface, loaded on first use from
// the type library that is a resource of the module, and a cache of its
// member names for the common one-name look-up. One holder per interface for
// the whole process; the module's clean-up releases it.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/BstrHolder.h"
#include "platform/ComPtr.h"
#include "platform/TypeInfo.h"

class OrvComTypeInfoHolder {
 public:
  OrvComTypeInfoHolder(const IID& iid, const GUID& libid) : iid_(iid), libid_(libid) {}
  ~OrvComTypeInfoHolder();
  OrvComTypeInfoHolder(const OrvComTypeInfoHolder&) = delete;
  OrvComTypeInfoHolder& operator=(const OrvComTypeInfoHolder&) = delete;

  // Loads the type information and builds the name cache unless both are
  // there. An interface the type library does not describe fails with the
  // library's answer, and is tried again on the next call.
  HRESULT EnsureTypeInfo();
  // The type information, with a reference for the caller.
  HRESULT GetTI(LCID lcid, ITypeInfo** info);
  // One name is first sought in the cache (exactly, from its last entry);
  // everything else goes to the type information (case-insensitive).
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, LCID lcid, DISPID* ids);
  HRESULT Invoke(void* instance, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                 UINT* argError);
  // Releases the type information and the cache.
  void Cleanup();

 private:
  struct NameEntry {
    BstrHolder name;
    std::int32_t length = 0;
    std::int32_t id = 0;
  };

  HRESULT LoadTypeInfo();
  HRESULT LoadNameCache();

  const IID iid_;
  [[maybe_unused]] const GUID libid_;  // the library is always the module's own resource
  ComPtr<ITypeInfo> info_;  // the extended form when offered
  std::vector<NameEntry> cache_;
  bool cacheBuilt_ = false;
  bool cleanupAdded_ = false;
  // Set once both are built: readers on other threads then use them without
  // the lock.
  std::atomic<bool> ready_{false};
};
