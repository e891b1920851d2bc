#include "tools/session/ModuleStart.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "host/ClassIds.h"
#include "platform/ClassRegistry.h"
#include "platform/PathMapping.h"
#include "plugin/ToolkitEntries.h"
#include "tools/session/ObservedConnection.h"
#include "tools/session/SessionFiles.h"

namespace session {
namespace {

constexpr const char* kRuntimeLibraries[] = {"Corelink.182.dll", "xerces-c_3_1.dll", "XalanMessages_1_11.dll",
                                             "Xalan-C_1_11.dll", "OrvXML.dll"};

// The folder for temporary files, as the standard library finds it (TMPDIR
// and its kin, else /tmp), made absolute: the CAD program takes no relative
// root.
std::filesystem::path TemporaryFolder() {
  for (const char* variable : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(value, error);
    return error ? std::filesystem::path(value) : folder;
  }
  return "/tmp";
}

// Not a predictable name in the shared temporary folder, which another user
// could have made first.
std::string UnpredictableName() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::string name = "qxpe-session-";
  for (int i = 0; i < 10; ++i) name += kLetters[random() % (sizeof(kLetters) - 1)];
  return name;
}

std::vector<std::filesystem::path> InstallFolders(const std::filesystem::path& root) {
  return {root / "zunit", root / "zunit" / "Bin", root / "zunit" / "Bin" / "winx64", root / "commonfiles"};
}

std::vector<std::filesystem::path> InstallFiles(const std::filesystem::path& root) {
  std::vector<std::filesystem::path> files;
  for (const char* library : kRuntimeLibraries) files.push_back(root / "zunit" / "Bin" / "winx64" / library);
  return files;
}

std::string CannotMake(const std::filesystem::path& path, int failure) {
  return "cannot make the session's folder " + path.string() + ": " + std::strerror(failure) +
         " (set TMPDIR to a folder of yours)";
}

}  // namespace

ModuleStart::ModuleStart(SessionObserver& observer) {
  problem_ = MakeInstall();
  if (!problem_.empty()) return;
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
  if (!started_) problem_ = "the module did not start in the CAD program";
}

ModuleStart::~ModuleStart() {
  if (started_) user_terminate_plus();
  if (recordingConnections_) platform::ClassRegistry::Register(CLSID_HostConnection, recordingConnections_.Get());
  root_.reset();
  std::error_code error;
  if (!install_.empty()) std::filesystem::remove_all(install_, error);
  listed_.clear();
}

std::filesystem::path ModuleStart::SessionFile(const std::string& name) {
  const std::filesystem::path file = install_ / name;
  listed_.push_back(std::make_unique<RemovedOnStop>(file));
  return file;
}

// Each path is listed for removal on a stop before it is made.
std::string ModuleStart::MakeInstall() {
  const std::filesystem::path temporary = TemporaryFolder();
  if (const std::string problem = FolderPathProblem(temporary.string()); !problem.empty())
    return "the temporary folder can't be given to the CAD program: " + problem + " (set TMPDIR to another folder)";
  for (int attempt = 0; attempt < 100 && install_.empty(); ++attempt) {
    const std::filesystem::path root = temporary / UnpredictableName();
    listed_.push_back(std::make_unique<RemovedOnStop>(root));
    if (::mkdir(root.c_str(), 0700) == 0) {
      install_ = root;
      break;
    }
    const int failure = errno;
    listed_.pop_back();
    if (failure != EEXIST) return CannotMake(root, failure);
  }
  if (install_.empty()) return CannotMake(temporary / "qxpe-session-*", EEXIST);
  const std::vector<std::filesystem::path> folders = InstallFolders(install_);
  const std::vector<std::filesystem::path> files = InstallFiles(install_);
  for (const auto* paths : {&folders, &files})
    for (const std::filesystem::path& path : *paths) listed_.push_back(std::make_unique<RemovedOnStop>(path));
  for (const std::filesystem::path& folder : folders)
    if (::mkdir(folder.c_str(), 0700) != 0) return CannotMake(folder, errno);
  for (const std::filesystem::path& file : files) {
    std::ofstream out(file);
    if (!(out << "stand-in")) return CannotMake(file, errno);
  }
  return {};
}

}  // namespace session
