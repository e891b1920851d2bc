// A component's path from its entry, and its transform into the root.
#include <algorithm>
#include <vector>

#include "model/ComponentQueue.h"
#include "model/HostTransform.h"
#include "platform/TextConversion.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/ForwardingHelpers.h"

namespace {

// The pieces of text between the separators, empty ones left out.
std::vector<std::string_view> Pieces(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t stop = text.find(separator, start);
    if (stop == std::string_view::npos) stop = text.size();
    if (stop > start) pieces.push_back(text.substr(start, stop - start));
    start = stop + 1;
  }
  return pieces;
}

// The component ids of an entry: every piece after the first "[" up to the
// next ","; with no "," the one piece up to the "]". The "]" that closes the
// last piece is no part of its number; a piece without a number, or with one
// outside int, gives 0.
std::vector<int> EntryIds(std::string_view entry) {
  std::vector<int> ids;
  const std::size_t open = entry.find('[');
  if (open == std::string_view::npos) return ids;
  const std::string_view path = entry.substr(open + 1);
  if (entry.find(',') != std::string_view::npos) {
    for (std::string_view piece : Pieces(path, ',')) ids.push_back(LeadingInt(piece).value_or(0));
  } else if (const std::vector<std::string_view> pieces = Pieces(path, ']'); !pieces.empty()) {
    ids.push_back(LeadingInt(pieces.front()).value_or(0));
  }
  return ids;
}

}  // namespace

HRESULT CQXPlugInObject::ComponentPathFromName(std::string_view entry, std::string_view, ProAsmcomppath* path) {
  if (!path) return E_POINTER;
  const std::vector<int> ids = EntryIds(entry);
  // No assembly is deeper than its id table.
  if (ids.size() > static_cast<std::size_t>(PRO_MAX_ASSEMBLY_LEVEL)) return E_FAIL;
  if (ProAsmcomppathInit(m_rootModel, ids.data(), static_cast<int>(ids.size()), path) != PRO_TK_NO_ERROR)
    return E_FAIL;
  return S_OK;
}

HRESULT CQXPlugInObject::ComponentTransform(ProMdl model, HostMatrix4** matrix) {
  if (!matrix) return E_POINTER;
  *matrix = nullptr;
  ProName name{};
  if (ProMdlNameGet(model, name) != PRO_TK_NO_ERROR) return E_FAIL;
  const std::string entry = platform::ToUtf8(ComponentQueue().Front());
  ProAsmcomppath path;
  const HRESULT hr = ComponentPathFromName(entry, platform::ToUtf8(name), &path);
  if (FAILED(hr)) return hr;
  ProMatrix transform;
  if (ProAsmcomppathTrfGet(&path, true, transform) != PRO_TK_NO_ERROR) return E_FAIL;
  // The root is placed by the identity. It is known by its handle: a part
  // may share the assembly's name.
  if (model == m_rootModel) MakeIdentityMatrix(transform);
  return MakeHostMatrix(transform, matrix);
}
