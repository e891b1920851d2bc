// For a child process that makes memory run short on purpose: limits its
// address space (RLIMIT_AS, as ulimit -v) to what it holds now and
// `headroom` bytes more. False when the limit can't be set.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

inline bool LimitAddressSpaceToNowAnd(std::size_t headroom) {
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  struct rlimit limit {};
  if (pages <= 0 || ::getrlimit(RLIMIT_AS, &limit) != 0) return false;
  limit.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + headroom;
  return ::setrlimit(RLIMIT_AS, &limit) == 0;
}
