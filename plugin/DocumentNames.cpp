/*
 * Builds pieces of the names handed to the host: the slash-to-backslash rewrite, a test for a
 * leading PDM scheme, and the two fixed workspace names built from a model's name and type.
 */
#include "plugin/DocumentNames.h"

#include <algorithm>

#include "platform/BstrHolder.h"

namespace {

constexpr std::u16string_view kPdmSchemes[] = {u"wtws", u"wtpub", u"ilcs", u"ilws", u"wpp"};

// Only the ASCII letters a to z change.
std::u16string ToUpperAscii(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return upper;
}

HRESULT WorkspaceName(BSTR* name, const ProMdldata& data, std::u16string prefix) {
  if (!name) return E_POINTER;
  prefix += u"||";
  prefix += data.name;
  prefix += u".";
  prefix += data.type;
  // The rewrite covers the whole text, the prefix included.
  ToBackslashes(prefix);
  return BstrHolder(prefix).CopyTo(name);
}

}  // namespace

void ToBackslashes(std::u16string& text) { std::replace(text.begin(), text.end(), u'/', u'\\'); }

bool StartsWithPdmScheme(std::u16string_view text) {
  for (const std::u16string_view scheme : kPdmSchemes) {
    const std::size_t n = scheme.size();
    // A scheme counts only with a colon right after it, e.g. "wtws:x" (n is 4 and text[4] is a
    // colon). Mixed case such as "Wtws:" does not match.
    if (text.size() <= n || text[n] != u':') continue;
    const std::u16string_view head = text.substr(0, n);
    if (head == scheme || head == ToUpperAscii(scheme)) return true;
  }
  return false;
}

HRESULT BuildWorkspaceBackslashName(BSTR* name, const ProMdldata& data) {
  return WorkspaceName(name, data,
                       u"wtws:\\\\" + std::u16string(kWorkspaceServer) + u"\\" + std::u16string(kWorkspaceFolder) + u"\\");
}

HRESULT BuildWorkspaceUrlName(BSTR* name, const ProMdldata& data) {
  return WorkspaceName(name, data,
                       u"wtws://" + std::u16string(kWorkspaceServer) + u"/" + std::u16string(kWorkspaceFolder) + u"/");
}
