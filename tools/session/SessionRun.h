// One whole session as the host and the CAD program would run it: the model
// opened in the simulated session, the plug-in object created and given the
// host's settings through "Initialize2", the active document asked for (or
// the one named), the transfer, and Terminate. The recording host keeps what
// the module sent and writes the host's output file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/WinTypes.h"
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
  // The output file as written, and what it holds.
  std::string outputPath;
  std::string json;
  std::optional<SessionSummary> summary;
  // With --refresh: an edit the host could not make (one line), and what
  // the refresh read again and what it reused.
  std::string refreshError;
  std::optional<RefreshSummary> refresh;
  SessionTimings timings;
};

// While it runs, a signal that stops it removes what the run made (see
// StopCleanup), until the output is in place: from then on a stop is held,
// and the run ends with its own status (see simhost::HoldStopsOnceReplaced).
SessionResult RunSession(const SessionOptions& options, SessionObserver& observer);

}  // namespace session
