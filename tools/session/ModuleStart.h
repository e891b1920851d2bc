// The module started as the CAD program starts it: through its TOOLKIT start
// entry, with the platform's install in place (its runtime libraries as
// stand-in files in a folder of the session's own), and ended through its end
// entry. The host connection the module makes reports to the observer.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ClassFactory.h"
#include "platform/ComPtr.h"
#include "platform/Environment.h"
#include "sim/host/RemovedOnStop.h"
#include "tools/session/SessionFiles.h"
#include "tools/session/SessionObserver.h"

namespace session {

// The folder the session's own folder is made in (TMPDIR and its kin, else
// /tmp) as the system resolves it, judged as the module will be given it:
// an existing folder the user may make a folder in, whose path comes back
// unchanged from the CAD program's form and leaves the module's runtime
// libraries in the session's folder paths it takes.
JudgedPath JudgeTemporaryFolder();

class ModuleStart {
 public:
  // The recording host must be in place; the temporary folder is one
  // JudgeTemporaryFolder took.
  ModuleStart(SessionObserver& observer, const std::filesystem::path& temporary);
  ~ModuleStart();
  ModuleStart(const ModuleStart&) = delete;
  ModuleStart& operator=(const ModuleStart&) = delete;

  // Why the module did not start, in one line; empty when the start entry
  // accepted the application.
  const std::string& Problem() const { return problem_; }
  // A file of that name in the session's own folder, which is removed with
  // everything in it when the module ends; a stop removes the file too
  // until then.
  std::filesystem::path SessionFile(const std::string& name);

 private:
  std::string MakeInstall(const std::filesystem::path& temporary);

  std::filesystem::path install_;
  std::vector<std::unique_ptr<simhost::RemovedOnStop>> listed_;
  std::unique_ptr<platform::ScopedEnv> root_;
  ComPtr<IClassFactory> recordingConnections_;
  bool started_ = false;
  std::string problem_;
};

}  // namespace session
