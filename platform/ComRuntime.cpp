/*
 * Counts unended runtime starts; extra ends leave the count at 0.
 */
#include "platform/ComRuntime.h"

#include <atomic>

namespace {
std::atomic<int> initCount{0};
}

HRESULT OrvCoInitialize(void*) { return initCount++ == 0 ? S_OK : S_FALSE; }

void OrvCoUninitialize() {
  int n = initCount.load();
  // Retries when another thread changed the count meanwhile.
  while (n > 0 && !initCount.compare_exchange_weak(n, n - 1)) {
  }
}

namespace platform {
int ComRuntimeInitCount() { return initCount.load(); }
}  // namespace platform
