// What the host sees of a session while it runs: progress, warnings and
// errors as they arrive.
#pragma once

#include <string>

namespace session {

class SessionObserver {
 public:
  virtual ~SessionObserver() = default;
  virtual void OnProgress(unsigned int total, unsigned int phase, const std::u16string& text) = 0;
  virtual void OnWarning(const std::u16string& text) = 0;
  virtual void OnError(const std::u16string& text) = 0;
};

}  // namespace session
