// The module started as the CAD program starts it: through its TOOLKIT start
// entry, with the platform's install in place (its runtime libraries as
// stand-in files in a folder of the session's own), and ended through its end
// entry. The host connection the module makes reports to the observer.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/ClassFactory.h"
#include "platform/ComPtr.h"
#include "platform/Environment.h"
#include "tools/session/InstallCleanup.h"
#include "tools/session/SessionObserver.h"

namespace session {

class ModuleStart {
 public:
  // The recording host must be in place.
  explicit ModuleStart(SessionObserver& observer);
  ~ModuleStart();
  ModuleStart(const ModuleStart&) = delete;
  ModuleStart& operator=(const ModuleStart&) = delete;

  // The start entry accepted the application.
  bool Started() const { return started_; }

 private:
  std::filesystem::path install_;
  std::unique_ptr<InstallCleanup> cleanup_;
  std::unique_ptr<platform::ScopedEnv> root_;
  ComPtr<IClassFactory> recordingConnections_;
  bool started_ = false;
};

}  // namespace session
