/*
 * Decides which topology-id types carry the extra value, and supplies a default single-record
 * reader that reads nothing.
 */
#include "plugin/QXStream.h"

bool TopoIdHasExtra(std::int32_t type) {
  const auto t = static_cast<std::uint32_t>(type);
  // 0x7FFFFFFF and 0x7FFFEFFF never carry one.
  if ((t | 0x1000u) == 0x7FFFFFFFu) return false;
  // A type qualifies only when every bit of one mask is set; a partial match counts as no extra.
  return (t & 0x08000020u) == 0x08000020u || (t & 0x08004000u) == 0x08004000u;
}

HRESULT QXStream::ReadInt32Record(QXTopoId&) { return S_FALSE; }
