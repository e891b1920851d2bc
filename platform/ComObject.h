// Base of a reference-counted component object implementing the listed
// interfaces. QueryInterface answers IUnknown, IDispatch (when a listed
// interface derives from it) and each listed interface; a class adds others by
// overriding QueryExtraInterface. The count is atomic, so an object may be
// reached from any thread; it deletes itself when the count drops to 0.
//
//   class Thing : public platform::ComObject<Thing, IThing, IOther> { ... };
//   ComPtr<Thing> t = platform::MakeComObject<Thing>(args...);
#pragma once

#include <atomic>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/ComPtr.h"
#include "platform/Dispatch.h"

namespace platform {

template <class Derived, class... Interfaces>
class ComObject : public Interfaces... {
  static_assert(sizeof...(Interfaces) > 0, "a component object implements at least one interface");

 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown) {
      *ppv = FirstUnknown();
    } else if (!(... || Match<Interfaces>(riid, ppv))) {
      if (riid == IID_IDispatch) MatchDispatch<Interfaces...>(ppv);
      if (!*ppv) {
        const HRESULT hr = QueryExtraInterface(riid, ppv);
        if (FAILED(hr) || !*ppv) {
          *ppv = nullptr;
          return FAILED(hr) ? hr : E_NOINTERFACE;
        }
      }
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete static_cast<Derived*>(this);
    return left;
  }

  // The object's identity (the IUnknown that QueryInterface gives).
  IUnknown* GetUnknown() { return FirstUnknown(); }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  // Further interfaces: set *ppv (without AddRef) and return S_OK, or E_NOINTERFACE.
  virtual HRESULT QueryExtraInterface(REFIID, void** ppv) {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }

 private:
  using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
  IUnknown* FirstUnknown() { return static_cast<First*>(this); }

  template <class I>
  bool Match(REFIID riid, void** ppv) {
    if (riid != IidOf<I>()) return false;
    *ppv = static_cast<I*>(this);
    return true;
  }
  template <class I, class... Rest>
  void MatchDispatch(void** ppv) {
    if constexpr (std::is_base_of_v<IDispatch, I>) {
      *ppv = static_cast<IDispatch*>(static_cast<I*>(this));
    } else if constexpr (sizeof...(Rest) > 0) {
      MatchDispatch<Rest...>(ppv);
    }
  }

  std::atomic<ULONG> refs_{0};
};

// Creates an object and hands out the first reference; a null pointer when
// memory runs out.
template <class T, class... Args>
ComPtr<T> MakeComObject(Args&&... args) {
  T* p = new (std::nothrow) T(std::forward<Args>(args)...);
  return ComPtr<T>(p);
}

}  // namespace platform
