// Making the document the host names the current model of the CAD program:
// keeping the current model when it is the one asked for, retrieving it by
// name, or loading it from its path.
#include <string>

#include "model/StoredNamedSelections.h"
#include "platform/Files.h"
#include "platform/TextConversion.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/ForwardingHelpers.h"

namespace {

constexpr std::size_t kExtensionLength = 4;

struct ModelType {
  int type = 0;
  // The position of the extension in the name.
  std::size_t at = std::u16string_view::npos;
};

// The model type from the extension in the name's last component, so that a
// folder such as "x.prt.d" never decides it: ".prt" or ".PRT" a part, else
// ".asm" or ".ASM" an assembly.
ModelType FindModelType(std::u16string_view name) {
  const std::size_t last = name.find_last_of(u"\\/|");
  const std::size_t start = last == std::u16string_view::npos ? 0 : last + 1;
  const std::u16string_view component = name.substr(start);
  const std::pair<std::u16string_view, int> extensions[] = {
      {u".prt", PRO_MDL_PART}, {u".PRT", PRO_MDL_PART}, {u".asm", PRO_MDL_ASSEMBLY}, {u".ASM", PRO_MDL_ASSEMBLY}};
  for (const auto& [extension, type] : extensions) {
    const std::size_t at = component.find(extension);
    if (at != std::u16string_view::npos) return {type, start + at};
  }
  return {};
}

// The model name in a document name cut after its extension: the text after
// the last "\" or "|" without the extension; and whether "|" came before it.
std::u16string BareName(std::u16string_view cut, bool* afterBar) {
  const std::u16string_view base = cut.substr(0, cut.size() - kExtensionLength);
  const std::size_t separator = base.find_last_of(u"\\|");
  if (afterBar) *afterBar = separator != std::u16string_view::npos && base[separator] == u'|';
  return std::u16string(separator == std::u16string_view::npos ? base : base.substr(separator + 1));
}

// Equal ignoring the case of A to Z, as narrow texts.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  const std::string narrowA = platform::ToUtf8(a);
  const std::string narrowB = platform::ToUtf8(b);
  return narrowA.size() == narrowB.size() && StrnicmpWrap(narrowA.c_str(), narrowB.c_str(), narrowA.size()) == 0;
}

bool StartsIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

HRESULT CQXPlugInObject::OpenNamedModel(std::u16string_view docName) {
  const ModelType found = FindModelType(docName);
  if (found.type == 0) return E_FAIL;
  const std::u16string cut(docName.substr(0, found.at + kExtensionLength));
  const std::u16string fullName(docName);
  m_bsDocName = BstrHolder(docName);

  ProMdl current = nullptr;
  ProMdl model = nullptr;
  if (ProMdlCurrentGet(&current) != PRO_TK_NO_ERROR || !current) {
    const std::u16string bare = BareName(cut, nullptr);
    if (ProMdlRetrieve(bare.c_str(), found.type, &model) != PRO_TK_NO_ERROR &&
        ProMdlLoad(fullName.c_str(), PRO_MDL_ANY, false, &model) != PRO_TK_NO_ERROR) {
      return E_FAIL;
    }
    m_currentModel = model;
    ProMdlDisplay(model);
    int window = 0;
    ProWindowCurrentGet(&window);
    ProWindowActivate(window);
    m_bsDocName = BstrHolder(cut);

    ProPath origin{};
    int version = 0;
    if (ProMdlOriginGet(model, origin) != PRO_TK_NO_ERROR ||
        ProFileMdlnameParse(origin, nullptr, nullptr, nullptr, &version) != PRO_TK_NO_ERROR) {
      return E_FAIL;
    }
    const std::u16string versioned = cut + u"." + platform::ToUtf16(std::to_string(version));
    if (version == 0 || version == 1) {
      if (platform::FileExists(versioned)) {
        m_bsDocName = BstrHolder(versioned);
      } else if (!platform::FileExists(cut)) {
        return E_FAIL;
      }
    } else {
      m_bsDocName = BstrHolder(versioned);
    }
  } else {
    BstrHolder currentName;
    BuildActiveDocName(currentName.Put());
    if (EqualIgnoringCase(docName, currentName.View())) {
      m_currentModel = current;
    } else if (StartsIgnoringCase(currentName.View(), cut)) {
      m_currentModel = current;
      m_bsDocName = currentName;
    } else {
      bool afterBar = false;
      const std::u16string bare = BareName(cut, &afterBar);
      ProError status = PRO_TK_BAD_INPUTS;
      if (afterBar) {
        // A workspace name is retrieved only from the current workspace.
        ProName workspace{};
        ProCurrentWorkspaceGet(workspace);
        const std::u16string_view base = std::u16string_view(cut).substr(0, cut.size() - kExtensionLength);
        if (StartsIgnoringCase(base, std::u16string(workspace) + u"|")) {
          status = ProMdlRetrieve(bare.c_str(), found.type, &model);
        }
      } else {
        status = ProMdlRetrieve(bare.c_str(), found.type, &model);
      }
      if (status != PRO_TK_NO_ERROR && ProMdlLoad(fullName.c_str(), PRO_MDL_ANY, false, &model) != PRO_TK_NO_ERROR) {
        return E_FAIL;
      }
      int window = 0;
      ProObjectwindowCreate(bare.c_str(), found.type, &window);
      ProWindowCurrentSet(window);
      ProWindowActivate(window);
      ProMdlDisplay(model);
      m_currentModel = model;
      BuildActiveDocName(m_bsDocName.Put());
    }
  }

  ProModelitem item;
  if (ProMdlToModelitem(m_currentModel, &item) == PRO_TK_NO_ERROR) {
    ProParameterVisit(&item, nullptr, NamedSelectionParameterVisitAction, this);
  }
  return S_OK;
}
