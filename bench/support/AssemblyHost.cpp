/*
 * Drives the plug-in object with a recording host for the assembly benchmarks. Construction points
 * the drive root at a temporary directory and initialises the plug-in once with the settings. The
 * counters read the recording of the last saved output.
 */
#include "bench/support/AssemblyHost.h"

#include <filesystem>

#include "platform/PathMapping.h"
#include "sim/host/HostStorage.h"
#include "sim/host/HostStreams.h"

namespace bench {

namespace {

using Made = simhost::PartRecord::Made;

// The saved parts that pass the test.
template <class Test>
int CountSavedParts(const simhost::Recording& data, Test test) {
  // With no save recorded there is no output to count.
  if (data.saves.empty()) return 0;
  int count = 0;
  // Counts the parts of the last save's model that pass the test; each bool adds 0 or 1.
  for (const simhost::PartRecord& part : data.parts) count += part.model == data.saves.back().model && test(part);
  return count;
}

}  // namespace

AssemblyHost::AssemblyHost(const simhost::SettingsValues& settings) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "qx-bench-assembly";
  // The C directory is made under the root before the root becomes the drive root, because the
  // output file is named on drive C.
  std::filesystem::create_directories(root / "C");
  platform::SetDriveRoot(root.string());
  CQXPlugInObject::Create(&plugIn);
  simhost::Initialize2 stream;
  stream.outputFile = u"C:\\assembly.json";
  stream.settings = settings;
  plugIn->Initialize(
      nullptr,
      simhost::MakeHostStorage({{u"Initialize2", simhost::WriteInitialize2(stream, simhost::ByteOrder::Little)}})
          .Get());
}

AssemblyHost::AssemblyHost(int geometryMode)
    : AssemblyHost([&] {
        simhost::SettingsValues settings;
        settings.geometryMode = geometryMode;
        return settings;
      }()) {}

void AssemblyHost::ForgetEarlierTransfers() { host.Data().ForgetTransfers(); }

int AssemblyHost::SavedComponentParts() const {
  return CountSavedParts(host.Data(), [](const simhost::PartRecord& part) {
    return part.made == Made::AttachGeometry || part.made == Made::AttachSharedGeometry;
  });
}

int AssemblyHost::SavedReadParts() const {
  return CountSavedParts(host.Data(), [](const simhost::PartRecord& part) {
    return (part.made == Made::AttachGeometry && part.builder) || part.made == Made::AttachSharedGeometry;
  });
}

}  // namespace bench
