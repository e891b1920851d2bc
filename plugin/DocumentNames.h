// Pieces of the document names the module gives the host.
#pragma once

#include <string>
#include <string_view>

#include "creo/Models.h"
#include "platform/WinTypes.h"

// The server and folder of the fixed workspace forms.
inline constexpr std::u16string_view kWorkspaceServer = u"pdmserver";
inline constexpr std::u16string_view kWorkspaceFolder = u"workspace";

// Every "/" becomes "\".
void ToBackslashes(std::u16string& text);
// A PDM scheme at the start: wtws, wtpub, ilcs, ilws or wpp, all lower or all
// upper case, and a colon.
bool StartsWithPdmScheme(std::u16string_view text);
// The whole name as the fixed workspace prefix, "||", name, "." and type.
HRESULT BuildWorkspaceBackslashName(BSTR* name, const ProMdldata& data);
HRESULT BuildWorkspaceUrlName(BSTR* name, const ProMdldata& data);
