// Filled in with the memory stream; declared early so callers link.
#include "platform/Stream.h"

HRESULT OrvCreateStreamOnHGlobal(HGLOBAL, BOOL, IStream** stream) {
  if (stream) *stream = nullptr;
  return E_NOTIMPL;
}
HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL del, IStream** stream) {
  return OrvCreateStreamOnHGlobal(memory, del, stream);
}
namespace platform {
HRESULT CreateMemoryStream(std::span<const std::uint8_t>, IStream** stream) {
  if (stream) *stream = nullptr;
  return E_NOTIMPL;
}
std::vector<std::uint8_t> ReadAllBytes(IStream*) { return {}; }
}  // namespace platform
