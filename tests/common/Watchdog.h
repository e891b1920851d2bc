// A test that hangs ends by SIGALRM after the time given, so that it fails
// instead of holding the suite.
#pragma once

#include <unistd.h>

class Watchdog {
 public:
  explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
  ~Watchdog() { ::alarm(0); }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
};
