#include "plugin/RuntimeLibraries.h"

#include "platform/Library.h"
#include "platform/TextConversion.h"
#include "plugin/CreoShellState.h"
#include "plugin/EnvironmentSetup.h"

namespace {

// Library paths are narrow texts of at most this many characters.
constexpr std::size_t kMaxLibraryPath = 271;

// The library from the runtime folder; null without a runtime folder and for
// a path too long to pass, which is refused rather than cut (a cut path
// would name another file).
HMODULE LoadFromRuntimeFolder(const char* file, HMODULE* handle) {
  if (*handle) return *handle;
  const std::u16string folder = GetRuntimeFolder();
  if (folder.empty()) return nullptr;
  const std::string path = platform::ToUtf8(folder) + file;
  if (path.size() > kMaxLibraryPath) return nullptr;
  *handle = LoadLibraryA(path.c_str());
  return *handle;
}

}  // namespace

std::u16string GetRuntimeFolder() {
  std::u16string root;
  if (!ReadInstallRoot(&root)) return {};
  std::u16string sysDir;
  ReadEnvironmentVariable(u"ORVEX_SYSDIR", &sysDir);
  if (!root.ends_with(u'\\')) root += u'\\';
  return root + u"zunit\\Bin\\" + sysDir + u"\\";
}

HMODULE LoadCorelink() { return LoadFromRuntimeFolder("Corelink.182.dll", &ShellState().corelink); }

HRESULT EnsureCorelink() { return LoadCorelink() ? S_OK : E_FAIL; }

HMODULE LoadXmlLibraries() {
  CreoShellState& state = ShellState();
  LoadFromRuntimeFolder("xerces-c_3_1.dll", &state.xerces);
  LoadFromRuntimeFolder("XalanMessages_1_11.dll", &state.xalanMessages);
  LoadFromRuntimeFolder("Xalan-C_1_11.dll", &state.xalan);
  return LoadFromRuntimeFolder("OrvXML.dll", &state.orvXml);
}

HRESULT EnsureXmlLibraries() {
  if (ShellState().orvXml) return S_OK;
  return LoadXmlLibraries() ? S_OK : E_FAIL;
}
