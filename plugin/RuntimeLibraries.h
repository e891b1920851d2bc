// The platform's libraries that the module loads into the CAD program's
// process at start: the component runtime Corelink and the XML libraries.
// They come only from the runtime folder under the install root; without an
// install root nothing is loaded (never by bare name, which would search the
// working folder, where the user's models lie). Each is loaded once per
// process and stays loaded.
#pragma once

#include <string>

#include "platform/WinTypes.h"

// TLX_ROOT182, "\" unless it ends with one, "zunit\Bin\", ORVEX_SYSDIR, "\";
// empty when TLX_ROOT182 is unset, empty or not an absolute path.
std::u16string GetRuntimeFolder();

// Loads "Corelink.182.dll" from the runtime folder.
HMODULE LoadCorelink();
// 0 when Corelink is loaded (now or before), E_FAIL otherwise.
HRESULT EnsureCorelink();
// Loads, in order, the three libraries OrvXML rests on and "OrvXML.dll"; each
// that is loaded already is kept. Returns the handle of "OrvXML.dll".
HMODULE LoadXmlLibraries();
// 0 when "OrvXML.dll" is loaded (now or before), E_FAIL otherwise; the other
// three decide nothing.
HRESULT EnsureXmlLibraries();
