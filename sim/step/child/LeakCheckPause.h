// Tells LeakSanitizer, in sanitized builds, not to count what this thread
// allocates while the pause lasts: for OpenCASCADE's objects that live for
// the process.
#pragma once

extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

namespace simstep {

class LeakCheckPause {
 public:
  LeakCheckPause() {
    if (__lsan_disable) __lsan_disable();
  }
  ~LeakCheckPause() {
    if (__lsan_enable) __lsan_enable();
  }
  LeakCheckPause(const LeakCheckPause&) = delete;
  LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

}  // namespace simstep
