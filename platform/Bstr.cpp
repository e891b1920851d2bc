/*
 * Builds BSTRs on task-allocator blocks laid out as a 32-bit byte length, the text, and then one
 * zero OLECHAR. The BSTR points just past the length. AllocateBytes makes every block, and the
 * free and length functions step back by kPrefix to reach the block start and the stored length.
 */
#include "platform/Bstr.h"

#include <cstring>
#include <limits>

#include "platform/TaskMemory.h"

namespace {

constexpr std::size_t kPrefix = sizeof(std::uint32_t);

// A block for byteLen bytes of text: prefix, the bytes, two zero bytes.
BSTR AllocateBytes(const void* bytes, std::size_t byteLen) {
  // Rejects a byte count whose prefix, text and terminator together would pass the 32-bit range;
  // that request returns null.
  if (byteLen > std::numeric_limits<std::uint32_t>::max() - kPrefix - sizeof(OLECHAR)) return nullptr;
  auto* block = static_cast<char*>(platform::TaskMemory::Allocate(kPrefix + byteLen + sizeof(OLECHAR),
                                                                   platform::BlockKind::Bstr));
  if (!block) return nullptr;
  const auto len32 = static_cast<std::uint32_t>(byteLen);
  std::memcpy(block, &len32, kPrefix);
  if (bytes)
    std::memcpy(block + kPrefix, bytes, byteLen);
  else
    std::memset(block + kPrefix, 0, byteLen);
  std::memset(block + kPrefix + byteLen, 0, sizeof(OLECHAR));
  // Example: three characters give a 4 + 6 + 2 = 12-byte block with 6 in the length field, and the
  // returned pointer is at byte 4.
  return reinterpret_cast<BSTR>(block + kPrefix);
}

std::size_t Length(const OLECHAR* text) { return std::char_traits<char16_t>::length(text); }

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  return AllocateBytes(text, Length(text) * sizeof(OLECHAR));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT len) {
  return AllocateBytes(text, static_cast<std::size_t>(len) * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(const char* bytes, UINT len) { return AllocateBytes(bytes, len); }

INT SysReAllocString(BSTR* target, const OLECHAR* text) {
  return SysReAllocStringLen(target, text, text ? static_cast<UINT>(Length(text)) : 0);
}

INT SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT len) {
  if (!target) return FALSE;
  BSTR fresh = SysAllocStringLen(text, len);
  if (!fresh) return FALSE;
  // The old string is freed only after the new one exists, so a failed allocation leaves *target
  // unchanged, and text may point into it.
  SysFreeString(*target);
  *target = fresh;
  return TRUE;
}

void SysFreeString(BSTR text) {
  if (text) platform::TaskMemory::Free(reinterpret_cast<char*>(text) - kPrefix);
}

UINT SysStringByteLen(BSTR text) {
  if (!text) return 0;
  std::uint32_t len;
  std::memcpy(&len, reinterpret_cast<const char*>(text) - kPrefix, kPrefix);
  return len;
}

// The character count is the byte count halved, so an odd byte length from SysAllocStringByteLen
// drops its last byte.
UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(OLECHAR); }

BSTR OrvSysAllocString(const OLECHAR* text) { return SysAllocString(text); }

namespace platform {

BSTR AllocBstr(std::u16string_view text) {
  // Stops the size-to-byte multiplication from overflowing before AllocateBytes checks its own
  // limit.
  if (text.size() > std::numeric_limits<UINT>::max() / sizeof(OLECHAR)) return nullptr;
  return AllocateBytes(text.data(), text.size() * sizeof(OLECHAR));
}

std::u16string_view BstrView(BSTR text) {
  if (!text) return {};
  return {text, SysStringLen(text)};
}

}  // namespace platform
