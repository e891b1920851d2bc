#include "plugin/ReadBstrFromStream.h"

#include <algorithm>
#include <string>

#include "platform/Bstr.h"
#include "platform/HResultError.h"
#include "plugin/QXStream.h"

void ReadBstrFromStream(QXStream& stream, BSTR* text) {
  SysFreeString(*text);
  *text = nullptr;
  std::int32_t n = 0;
  stream.ReadInt32Array(&n, 1);
  if (n < 1) {
    *text = platform::ThrowIfNull(SysAllocString(u""));
    return;
  }
  // At most one unit more than the stream holds, so a text that runs past the
  // end fails the reader without a buffer the input does not justify.
  const ULONGLONG owed = ULONGLONG(n) + 1;
  const auto units = static_cast<std::size_t>(std::min(owed, stream.BytesLeft() / 2 + 1));
  std::u16string buffer(units, u'\0');
  stream.ReadInt16Array(buffer.data(), static_cast<ULONG>(units));
  const auto scan = std::min<std::size_t>(units, static_cast<std::size_t>(n));
  const auto length = std::find(buffer.begin(), buffer.begin() + scan, u'\0') - buffer.begin();
  *text = platform::ThrowIfNull(SysAllocStringLen(buffer.data(), static_cast<UINT>(length)));
}
