// The name under which the host knows the model shown in the CAD program:
// folder, workspace mark, model name and type, and the file version.
#include <string>

#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/TextConversion.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/DocumentNames.h"
#include "plugin/ForwardingHelpers.h"
#include "plugin/InterfaceGuard.h"
#include "plugin/MessageKeys.h"

namespace {

// Selects one of the two fixed workspace forms of the name (1 or 2).
constexpr std::u16string_view kSendWorkspacePath = u"ORV_PE_SEND_WC_PATH";
// The variable's value is cut to this many characters before it is read as a number.
constexpr std::size_t kSendWorkspacePathLength = 8320;

int WorkspaceForm() {
  const std::optional<std::u16string> value = platform::GetEnv(kSendWorkspacePath);
  if (!value) return 0;
  // Only 1 and 2 pick a fixed form below. An unset variable gives 0 and the name built from the
  // model.
  return AtoiWrap(platform::ToUtf8(std::u16string_view(*value).substr(0, kSendWorkspacePathLength)).c_str());
}

}  // namespace

HRESULT CQXPlugInObject::ActiveDocument(BSTR* pbDocName) {
  if (!pbDocName) return E_POINTER;
  *pbDocName = nullptr;
  return GuardInterfaceCall([&] {
    // A fresh logger is made for each inquiry. When enabled, each one appends another header to
    // the same per-process file.
    m_pLogger = std::make_unique<DebugLogger>(DebugLogPath(u"CreoPlugInDbg_ActiveDocInquiry"));
    BuildActiveDocName(pbDocName);
    return S_OK;
  });
}

HRESULT CQXPlugInObject::BuildActiveDocName(BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  HRESULT hr = EnsureHostModel();
  if (FAILED(hr)) return hr;

  ProMdl model = nullptr;
  if (ProMdlCurrentGet(&model) != PRO_TK_NO_ERROR || !model) {
    // Without a current model, the name is the host's text for the no-active-document key.
    return m_pHostModel->GetMessageText(0, BstrHolder(keys::kNoActiveDocument), name);
  }
  DebugLogger* log = m_pLogger.get();
  auto writeLine = [log](std::u16string_view text) {
    if (log) log->WriteLine(text);
  };

  ProName workspace{};
  const bool haveWorkspace = ProCurrentWorkspaceGet(workspace) == PRO_TK_NO_ERROR;
  if (haveWorkspace) {
    if (log) log->Write(u"Workspace\t\t");
    writeLine(workspace);
    writeLine(u"Obtained Workspace Handle");
  } else {
    writeLine(u"No Workspace Handle");
  }
  bool inWorkspace = haveWorkspace;

  // PRO_TK_E_NOT_FOUND means there is no family table. Any other result, errors included, goes on
  // to the generic lookup.
  if (ProSolidFamtableCheck(model) != PRO_TK_E_NOT_FOUND) {
    writeLine(u"ProSolidFamtableCheck -- found");
    ProMdl generic = nullptr;
    // For a family-table instance, the generic's data names the document.
    if (ProFaminstanceGenericGet(model, false, &generic) == PRO_TK_NO_ERROR && generic) model = generic;
  }

  ProMdldata data;
  // A name built from data the CAD program did not deliver would name nothing.
  if (ProMdlDataGet(model, &data) != PRO_TK_NO_ERROR) return E_FAIL;
  if (log) {
    const std::pair<std::u16string_view, std::u16string> fields[] = {
        {u"mdlData.host\t", data.host},          {u"mdlData.device\t", data.device},
        {u"mdlData.path\t", data.path},          {u"mdlData.name\t", data.name},
        {u"mdlData.type\t", data.type},          {u"mdlData.version\t", platform::ToUtf16(std::to_string(data.version))},
        {u"mdlData.subclass\t", platform::ToUtf16(std::to_string(data.subclass))}};
    for (const auto& [label, value] : fields) {
      log->Write(label);
      log->WriteLine(value);
    }
  }

  const std::u16string path(data.path);
  std::u16string text;
  // When the model's folder lies inside the workspace, the path is used as it is and the name is
  // marked as a workspace name.
  if (haveWorkspace && platform::ToUtf8(path).starts_with(platform::ToUtf8(workspace))) {
    text = path;
    if (log) log->Write(u"Has Workspace");
    writeLine(u"");
    inWorkspace = true;
  } else if (data.host[0] != u'\0') {
    text = u"\\\\" + std::u16string(data.host) + path;
  } else if (data.device[0] != u'\0') {
    text = std::u16string(data.device) + u":" + path;
  } else {
    text = path;
  }

  switch (WorkspaceForm()) {
    case 2:
      return BuildWorkspaceUrlName(name, data);
    case 1:
      return BuildWorkspaceBackslashName(name, data);
    default:
      break;
  }

  // "||" stands between the folder part and the file part for workspace and PDM-scheme names.
  if (inWorkspace || StartsWithPdmScheme(text)) text += u"||";
  text += data.name;
  text += u".";
  text += data.type;
  ToBackslashes(text);

  hr = S_OK;
  // Version 1 prefers an existing "name.type.1" file. If neither that nor the plain file exists,
  // the name is still returned, with E_FAIL. Version 0 adds nothing, and version 3 adds ".3".
  if (data.version == 1) {
    const std::u16string withVersion = text + u".1";
    if (platform::FileExists(withVersion)) {
      text = withVersion;
    } else if (!platform::FileExists(text)) {
      hr = E_FAIL;
    }
  } else if (data.version != 0) {
    text += u'.';
    text += platform::ToUtf16(std::to_string(data.version));
  }
  const HRESULT copied = BstrHolder(text).CopyTo(name);
  // A failed copy outranks the E_FAIL of a missing file.
  return FAILED(copied) ? copied : hr;
}
