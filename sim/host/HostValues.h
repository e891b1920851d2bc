// Conversions between what crosses the host's interfaces (BSTRs, VARIANTs,
// the host's own objects) and the recorded values.
#pragma once

#include <string>
#include <string_view>

#include "platform/Variant.h"
#include "sim/host/Records.h"

namespace simhost {

// The characters of a BSTR (empty for null).
std::u16string TextOf(BSTR text);
// A new BSTR of text into *out; E_OUTOFMEMORY when it cannot be allocated.
HRESULT ReturnText(std::u16string_view text, BSTR* out);
// A VARIANT as recorded; a host double list or BSTR collection inside it is
// read out.
Value ValueOf(const VARIANT& value);
// The record id of one of the recording host's own objects; 0 for null or
// for an object the recording host did not make.
int RecordIdOf(IUnknown* object);

}  // namespace simhost
