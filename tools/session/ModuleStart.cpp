#include "tools/session/ModuleStart.h"

#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "host/ClassIds.h"
#include "platform/ClassRegistry.h"
#include "platform/PathMapping.h"
#include "plugin/ToolkitEntries.h"
#include "tools/session/ObservedConnection.h"

namespace session {
namespace {

constexpr const char* kRuntimeLibraries[] = {"Corelink.182.dll", "xerces-c_3_1.dll", "XalanMessages_1_11.dll",
                                             "Xalan-C_1_11.dll", "OrvXML.dll"};

// A folder of the session's own (not a predictable name in the shared
// temporary folder, which another user could have made first).
std::filesystem::path MakeInstall() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qxpe-session-XXXXXX").string();
  if (!::mkdtemp(pattern.data()))
    throw std::filesystem::filesystem_error("no session folder", std::error_code(errno, std::generic_category()));
  const std::filesystem::path root = pattern;
  const std::filesystem::path runtime = root / "zunit" / "Bin" / "winx64";
  std::filesystem::create_directories(runtime);
  std::filesystem::create_directories(root / "commonfiles");
  for (const char* library : kRuntimeLibraries) std::ofstream(runtime / library) << "stand-in";
  return root;
}

// Every file and folder of the install, each folder after what it holds.
std::vector<std::filesystem::path> InstallPaths(const std::filesystem::path& root) {
  const std::filesystem::path runtime = root / "zunit" / "Bin" / "winx64";
  std::vector<std::filesystem::path> paths;
  for (const char* library : kRuntimeLibraries) paths.push_back(runtime / library);
  for (const std::filesystem::path& folder : {runtime, root / "zunit" / "Bin", root / "zunit", root / "commonfiles", root})
    paths.push_back(folder);
  return paths;
}

}  // namespace

ModuleStart::ModuleStart(SessionObserver& observer) {
  {
    // A stop that comes while the install is made waits until it can be
    // removed.
    HeldStopSignals held;
    install_ = MakeInstall();
    cleanup_ = std::make_unique<InstallCleanup>(InstallPaths(install_));
  }
  root_ = std::make_unique<platform::ScopedEnv>(u"TLX_ROOT182", platform::ToWindowsPath(install_.string()));
  // The connection the module makes is the recording host's, observed.
  platform::ClassRegistry::GetFactory(CLSID_HostConnection, recordingConnections_.Put());
  if (recordingConnections_) {
    ComPtr<IClassFactory> recording = recordingConnections_;
    platform::ClassRegistry::Register(CLSID_HostConnection, [recording, &observer](IUnknown* outer, REFIID riid,
                                                                                   void** ppv) -> HRESULT {
      ComPtr<HostConnection> connection;
      const HRESULT hr = recording->CreateInstance(outer, IidOf<HostConnection>(), connection.PutVoid());
      if (FAILED(hr)) return hr;
      ComPtr<ObservedConnection> observed = platform::MakeComObject<ObservedConnection>(connection, observer);
      return observed ? observed->QueryInterface(riid, ppv) : E_OUTOFMEMORY;
    });
  }
  std::string program = "qxpe-session";
  char* argv[] = {program.data()};
  started_ = user_initialize_plus(1, argv, "18.2", "session") == 0;
}

ModuleStart::~ModuleStart() {
  if (started_) user_terminate_plus();
  if (recordingConnections_) platform::ClassRegistry::Register(CLSID_HostConnection, recordingConnections_.Get());
  root_.reset();
  std::error_code error;
  std::filesystem::remove_all(install_, error);
  cleanup_.reset();
}

}  // namespace session
