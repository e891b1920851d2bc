// The module's plug-in object with a recording host, as the assembly
// benchmarks drive it: initialised once with the settings, the host's output
// under a drive root of the benchmarks' own, and the recording emptied
// between transfers.
#pragma once

// First: its Handle() member is also the name of an OpenCASCADE macro.
#include "plugin/CQXPlugInObject.h"

#include "sim/host/Recorder.h"
#include "sim/host/SettingsValues.h"

namespace bench {

struct AssemblyHost {
  explicit AssemblyHost(const simhost::SettingsValues& settings);
  // In the geometry mode, all other settings as the host's defaults.
  explicit AssemblyHost(int geometryMode);

  // What the previous transfer left in the recording host: the next one
  // starts from empty tables, so that its output holds only its own parts.
  void ForgetEarlierTransfers();

  // The parts the last saved output holds that carry a component's
  // geometry (read or shared, or passed as unchanged).
  int SavedComponentParts() const;
  // Of those, the parts whose geometry was read from the CAD program again
  // (made with a geometry builder, or sharing an earlier one's).
  int SavedReadParts() const;

  simhost::Recorder host;
  ComPtr<CQXPlugInObject> plugIn;
};

}  // namespace bench
