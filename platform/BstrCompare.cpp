#include "platform/BstrCompare.h"

#include <unicode/ucol.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Dispatch.h"
#include "platform/UserLocale.h"

namespace {

struct CollatorClose {
  void operator()(UCollator* c) const { ucol_close(c); }
};

// One collator per locale, made on first use and kept. ucol_strcoll on a
// shared collator is safe from several threads.
UCollator* CollatorFor(const std::string& locale) {
  static std::mutex mutex;
  static auto* cache = new std::map<std::string, std::unique_ptr<UCollator, CollatorClose>>;
  std::lock_guard lock(mutex);
  auto it = cache->find(locale);
  if (it != cache->end()) return it->second.get();
  UErrorCode status = U_ZERO_ERROR;
  UCollator* c = ucol_open(locale.c_str(), &status);
  if (U_FAILURE(status)) {
    status = U_ZERO_ERROR;
    c = ucol_open("", &status);  // the root order
  }
  ucol_setStrength(c, UCOL_TERTIARY);
  return cache->emplace(locale, std::unique_ptr<UCollator, CollatorClose>(c)).first->second.get();
}

}  // namespace

namespace platform {

int CollateCompare(std::u16string_view a, std::u16string_view b) {
  // The collator of the current locale, looked up again only when it changes.
  thread_local std::uint64_t seen = 0;
  thread_local UCollator* c = nullptr;
  if (const std::uint64_t now = UserLocaleVersion(); now != seen) {
    c = CollatorFor(UserLocale());
    seen = now;
  }
  if (!c) return a.compare(b);
  const UCollationResult r = ucol_strcoll(c, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                          static_cast<int32_t>(b.size()));
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

bool BstrLess::operator()(std::u16string_view a, std::u16string_view b) const {
  const int r = CollateCompare(a, b);
  return r != 0 ? r < 0 : a < b;
}

}  // namespace platform

HRESULT VarBstrCmp(BSTR left, BSTR right, LCID, ULONG flags) {
  if (flags != 0) return E_INVALIDARG;
  const int r = platform::CollateCompare(platform::BstrView(left), platform::BstrView(right));
  return r < 0 ? VARCMP_LT : r > 0 ? VARCMP_GT : VARCMP_EQ;
}
