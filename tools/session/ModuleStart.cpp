#include "tools/session/ModuleStart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "host/ClassIds.h"
#include "platform/ClassRegistry.h"
#include "platform/PathMapping.h"
#include "platform/TextConversion.h"
#include "plugin/ToolkitEntries.h"
#include "sim/host/UnpredictableName.h"
#include "tools/session/ObservedConnection.h"
#include "tools/session/SessionFiles.h"

namespace session {
namespace {

// The platform's runtime libraries the module loads from the install, as
// stand-in files; it does not start without the needed ones.
struct RuntimeLibrary {
  const char* name;
  bool needed;
};
constexpr RuntimeLibrary kRuntimeLibraries[] = {{"Corelink.182.dll", true},
                                                {"xerces-c_3_1.dll", false},
                                                {"XalanMessages_1_11.dll", false},
                                                {"Xalan-C_1_11.dll", false},
                                                {"OrvXML.dll", true}};
// The module loads them by narrow paths of at most this many bytes, and
// refuses a longer one rather than cut it.
constexpr std::size_t kLibraryPathLimit = 271;
constexpr std::string_view kRuntimeFolder = "\\zunit\\Bin\\winx64\\";
constexpr std::string_view kSessionFolderPrefix = "qxpe-session-";

// The folder for temporary files as the standard library finds it: TMPDIR
// and its kin, else /tmp.
std::string TemporaryFolderName() {
  for (const char* variable : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"})
    if (const char* value = std::getenv(variable); value && *value) return value;
  return "/tmp";
}

std::string SessionFolderName() { return simhost::UnpredictableName(std::string(kSessionFolderPrefix)); }

// Why the module could not load its runtime libraries from the session's
// folder in that temporary folder: their paths would pass its limit. Empty
// when they fit.
std::string LibraryPathProblem(const std::filesystem::path& temporary) {
  const std::filesystem::path root = temporary / SessionFolderName();
  const std::string folder = platform::ToUtf8(platform::ToWindowsPath(root.string())) + std::string(kRuntimeFolder);
  std::size_t longest = 0;
  for (const RuntimeLibrary& library : kRuntimeLibraries)
    if (library.needed) longest = std::max(longest, folder.size() + std::strlen(library.name));
  if (longest <= kLibraryPathLimit) return {};
  const std::size_t over = longest - kLibraryPathLimit;
  const std::size_t length = temporary.string().size();
  return "its path of " + std::to_string(length) + " bytes is too long: the module loads its runtime libraries "
         "from the session's folder in it by paths of at most " + std::to_string(kLibraryPathLimit) +
         " bytes, which leaves the folder's path at most " + std::to_string(length > over ? length - over : 0);
}

std::vector<std::filesystem::path> InstallFolders(const std::filesystem::path& root) {
  return {root / "zunit", root / "zunit" / "Bin", root / "zunit" / "Bin" / "winx64", root / "commonfiles"};
}

std::vector<std::filesystem::path> InstallFiles(const std::filesystem::path& root) {
  std::vector<std::filesystem::path> files;
  for (const RuntimeLibrary& library : kRuntimeLibraries)
    files.push_back(root / "zunit" / "Bin" / "winx64" / library.name);
  return files;
}

std::string CannotMake(const std::filesystem::path& path, int failure) {
  return "cannot make the session's folder " + path.string() + ": " + std::strerror(failure) +
         " (set TMPDIR to a folder of yours)";
}

// Why the temporary folder, as the system resolves it, can't hold the
// session's folder; empty when it can.
std::string TemporaryFolderProblem(const std::filesystem::path& temporary) {
  // Judged as the module is given it: the session's folder in it.
  std::string problem = HostFormProblem(temporary / SessionFolderName());
  if (problem.empty()) problem = LibraryPathProblem(temporary);
  if (!problem.empty()) {
    return "the temporary folder can't be given to the CAD program: " + problem + ": " + temporary.string() +
           " (set TMPDIR to another folder)";
  }
  if (::access(temporary.c_str(), W_OK | X_OK) != 0) return CannotMake(temporary / "qxpe-session-*", errno);
  return {};
}

}  // namespace

JudgedPath JudgeTemporaryFolder() {
  const std::string name = TemporaryFolderName();
  const ResolvedPath resolved = SystemFolder(name);
  if (!resolved.missing.empty()) {
    return {.path = {}, .problem = "the temporary folder " + name + " does not exist (set TMPDIR to a folder of yours)"};
  }
  if (resolved.path.empty()) {
    return {.path = {},
            .problem = "the temporary folder " + name + " can't be used: " + resolved.why +
                       " (set TMPDIR to a folder of yours)"};
  }
  return {.path = resolved.path, .problem = TemporaryFolderProblem(resolved.path)};
}

ModuleStart::ModuleStart(SessionObserver& observer, const std::filesystem::path& temporary) {
  problem_ = MakeInstall(temporary);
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
  // What that left (memory ran out) goes as a stop would take it: listed
  // after their folders, files and inner folders go first.
  for (auto listed = listed_.rbegin(); listed != listed_.rend(); ++listed) (*listed)->RemoveNow();
  listed_.clear();
}

std::filesystem::path ModuleStart::SessionFile(const std::string& name) {
  const std::filesystem::path file = install_ / name;
  listed_.push_back(std::make_unique<simhost::RemovedOnStop>(file.string()));
  return file;
}

// Each path is listed for removal on a stop before it is made.
std::string ModuleStart::MakeInstall(const std::filesystem::path& temporary) {
  for (int attempt = 0; attempt < 100 && install_.empty(); ++attempt) {
    const std::filesystem::path root = temporary / SessionFolderName();
    listed_.push_back(std::make_unique<simhost::RemovedOnStop>(root.string()));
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
    for (const std::filesystem::path& path : *paths)
      listed_.push_back(std::make_unique<simhost::RemovedOnStop>(path.string()));
  for (const std::filesystem::path& folder : folders)
    if (::mkdir(folder.c_str(), 0700) != 0) return CannotMake(folder, errno);
  for (const std::filesystem::path& file : files) {
    std::ofstream out(file);
    if (!(out << "stand-in")) return CannotMake(file, errno);
  }
  return {};
}

}  // namespace session
