// What every recording host object shares: the recording it reports to, and
// one way to run an operation, which counts the call in the failure plan
// (that may fail it or run a test's action first) and keeps every exception
// from crossing the interface (a lack of memory answers E_OUTOFMEMORY, and
// is noted for the process).
#pragma once

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ComObject.h"
#include "platform/HResultError.h"
#include "sim/common/MemoryShortage.h"
#include "sim/host/Recording.h"

namespace simhost {

class HostObject {
 public:
  explicit HostObject(std::shared_ptr<Recording> recording) : recording_(std::move(recording)) {}

 protected:
  Recording& Rec() { return *recording_; }
  const std::shared_ptr<Recording>& Shared() const { return recording_; }

  // operation: a literal, or any text (a name made at the call).
  template <class Name, class F>
  HRESULT Run(const Name& operation, F&& body) noexcept {
    try {
      const HRESULT injected = recording_->faults.Enter(operation);
      if (FAILED(injected)) return injected;
      if (injected == FaultPlan::kSucceedEmpty) return S_OK;
      return body();
    } catch (const std::bad_alloc&) {
      simcommon::NoteMemoryShortage();
      return E_OUTOFMEMORY;
    } catch (const platform::HResultError& error) {
      return error.Code();
    } catch (...) {
      return E_FAIL;
    }
  }

 private:
  std::shared_ptr<Recording> recording_;
};

// Makes a T that reports to the recording and hands it out through *out.
template <class T, class I, class... Args>
HRESULT HandOut(const std::shared_ptr<Recording>& recording, I** out, Args&&... args) {
  ComPtr<T> made = platform::MakeComObject<T>(recording, std::forward<Args>(args)...);
  if (!made) {
    simcommon::NoteMemoryShortage();
    return E_OUTOFMEMORY;
  }
  *out = made.Detach();
  return S_OK;
}

}  // namespace simhost
