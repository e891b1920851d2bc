/*
 * Backs a dispatch interface with type information loaded lazily. Every call first goes through
 * EnsureTypeInfo, which does its work under the module's critical section: it loads the type
 * information from the module's type library file, registers Cleanup as a term function, and
 * builds the name cache. It then publishes all of this through ready_. Later calls read info_ and
 * cache_ without the lock. Cleanup resets everything, so the next call loads again.
 */
#include "plugin/OrvComTypeInfoHolder.h"

#include <mutex>
#include <string>

#include "plugin/ComModule.h"
#include "plugin/InterfaceGuard.h"

OrvComTypeInfoHolder::~OrvComTypeInfoHolder() { ComModule::Instance().RemoveTermFuncs(this); }

HRESULT OrvComTypeInfoHolder::EnsureTypeInfo() {
  // This acquire pairs with the release store below, so a thread that sees true also sees the
  // finished info_ and cache_.
  if (ready_.load(std::memory_order_acquire)) return S_OK;
  return GuardInterfaceCall([&] {
    std::lock_guard lock(ComModule::Instance().CriticalSection());
    // Each part is checked again under the lock, so two threads that both passed the fast path
    // load only once. A cache failure keeps info_ and retries only the cache.
    if (!info_) {
      const HRESULT hr = LoadTypeInfo();
      if (FAILED(hr)) return hr;
    }
    if (!cacheBuilt_) {
      const HRESULT hr = LoadNameCache();
      if (FAILED(hr)) return hr;
    }
    ready_.store(true, std::memory_order_release);
    return S_OK;
  });
}

HRESULT OrvComTypeInfoHolder::LoadTypeInfo() {
  // The module's own file, not the registry.
  const std::u16string file = ComModule::Instance().TypeLibraryFile();
  if (file.empty()) return E_FAIL;
  ComPtr<ITypeLib> library;
  HRESULT hr = LoadTypeLib(file.c_str(), library.Put());
  if (FAILED(hr)) return hr;
  ComPtr<ITypeInfo> info;
  hr = library->GetTypeInfoOfGuid(iid_, info.Put());
  if (FAILED(hr)) return hr;
  ComPtr<ITypeInfo2> extended;
  if (SUCCEEDED(info->QueryInterface(IID_ITypeInfo2, extended.PutVoid())) && extended)
    info_ = ComPtr<ITypeInfo>(extended.Get());
  else
    info_ = info;
  // The flag keeps the term function from being registered twice. Cleanup clears it, so a reload
  // registers it again.
  if (!cleanupAdded_) {
    cleanupAdded_ = true;
    ComModule::Instance().AddTermFunc(this, [this] { Cleanup(); });
  }
  return S_OK;
}

HRESULT OrvComTypeInfoHolder::LoadNameCache() {
  TYPEATTR* attr = nullptr;
  HRESULT hr = info_->GetTypeAttr(&attr);
  if (FAILED(hr)) return hr;
  // The cache has one entry per function. If any GetFuncDesc fails, the partial cache is dropped
  // and the attributes are still released.
  std::vector<NameEntry> cache(attr->cFuncs);
  for (UINT i = 0; i < attr->cFuncs; ++i) {
    FUNCDESC* desc = nullptr;
    hr = info_->GetFuncDesc(i, &desc);
    if (FAILED(hr)) break;
    NameEntry& entry = cache[i];
    entry.id = desc->memid;
    info_->GetDocumentation(desc->memid, entry.name.Put(), nullptr, nullptr, nullptr);
    entry.length = static_cast<std::int32_t>(entry.name.View().size());
    info_->ReleaseFuncDesc(desc);
  }
  info_->ReleaseTypeAttr(attr);
  if (FAILED(hr)) return hr;
  cache_ = std::move(cache);
  cacheBuilt_ = true;
  return S_OK;
}

HRESULT OrvComTypeInfoHolder::GetTI(LCID, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  const HRESULT hr = EnsureTypeInfo();
  if (FAILED(hr)) return hr;
  *info = info_.Get();
  (*info)->AddRef();
  return S_OK;
}

HRESULT OrvComTypeInfoHolder::GetIDsOfNames(LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  const HRESULT hr = EnsureTypeInfo();
  if (FAILED(hr)) return hr;
  if (count == 1 && names && names[0] && ids) {
    const std::u16string_view name(names[0]);
    // The search runs backwards, so a name that appears twice resolves to its later entry. A name
    // that differs only in case misses here and falls through.
    for (auto entry = cache_.rbegin(); entry != cache_.rend(); ++entry) {
      if (static_cast<std::size_t>(entry->length) == name.size() && entry->name.View() == name) {
        ids[0] = entry->id;
        return S_OK;
      }
    }
  }
  return info_->GetIDsOfNames(names, count, ids);
}

HRESULT OrvComTypeInfoHolder::Invoke(void* instance, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argError) {
  const HRESULT hr = EnsureTypeInfo();
  if (FAILED(hr)) return hr;
  return info_->Invoke(instance, id, flags, params, result, exception, argError);
}

void OrvComTypeInfoHolder::Cleanup() {
  std::lock_guard lock(ComModule::Instance().CriticalSection());
  // ready_ is cleared first, under the lock, so no new reader trusts info_ while it is being
  // released.
  ready_.store(false, std::memory_order_release);
  info_ = nullptr;
  cache_.clear();
  cacheBuilt_ = false;
  cleanupAdded_ = false;
}
