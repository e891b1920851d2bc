// One whole session as the host and the CAD program would run it: the model
// opened in the simulated session, the plug-in object created and given the
// host's settings through "Initialize2", the active document asked for (or
// the one named), the transfer, and Terminate. The recording host keeps what
// the module sent and writes the host's output file.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/WinTypes.h"
#include "sim/host/OutputTarget.h"
#include "tools/session/SessionObserver.h"
#include "tools/session/SessionOptions.h"
#include "tools/session/SessionRefresh.h"
#include "tools/session/SessionSummary.h"

namespace session {

// Wall time of a session's phases, in seconds. The transfer is the module's
// own work: its start, Initialize and GetAssembly less the mass properties
// and the save.
struct SessionTimings {
  double open = 0;  // the model into session
  double read = 0;  // of which reading the STEP file; the rest is the model's build
  double transfer = 0;
  double massProperties = 0;
  double save = 0;  // writing the host's output, with what the host asks first
};

struct SessionResult {
  // A problem that kept the session from running (model, output, the
  // session's folder, the module's start).
  std::string error;
  // The result of Initialize when it failed, else of the transfer (with
  // --refresh, of the first transfer when it failed, else of the refresh).
  HRESULT hr = E_FAIL;
  // The host's texts of the errors the module reported.
  std::vector<std::u16string> errors;
  // Why the run failed, in one line, when the transfer failed or the host
  // received an error; empty when it succeeded.
  std::string failure;
  // The output file as written, and what it holds; the standard stream it
  // was written through instead (1 or 2), -1 for a file.
  std::string outputPath;
  int outputStream = -1;
  std::string json;
  std::optional<SessionSummary> summary;
  // With --refresh: an edit the host could not make (one line), and what
  // the refresh read again and what it reused.
  std::string refreshError;
  std::optional<RefreshSummary> refresh;
  SessionTimings timings;
};

// The paths a session uses, each as the system resolves it, judged before
// anything of the run: the output held where it was judged.
struct SessionPaths {
  std::filesystem::path output;
  std::shared_ptr<simhost::OutputTarget> outputTarget;
  std::filesystem::path model;  // empty for a built-in sample
  std::filesystem::path temporary;
};
struct JudgedSession {
  std::string error;  // a one-line refusal, else empty with the paths set
  SessionPaths paths;
  // The standard stream the output is written through (1 or 2), else -1.
  int OutputStream() const {
    return paths.outputTarget && paths.outputTarget->IsStream() ? paths.outputTarget->Stream() : -1;
  }
};
// Every path that can refuse the run, judged before anything of it runs
// (the model is read only when all can be used).
JudgedSession JudgeSession(const SessionOptions& options);

// While it runs, a signal that stops it removes what the run made (see
// StopCleanup), until the output is in place: from then on a stop is held,
// and the run ends with its own status (see
// simhost::OutputTarget::HoldStopsOnceWritten). The save goes where the
// output was judged.
SessionResult RunSession(const SessionOptions& options, JudgedSession judged, SessionObserver& observer);
// The session's paths judged, then the session run.
SessionResult RunSession(const SessionOptions& options, SessionObserver& observer);

}  // namespace session
