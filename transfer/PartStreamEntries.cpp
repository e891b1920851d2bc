#include "transfer/PartStreamEntries.h"

#include <algorithm>

#include "platform/BstrHolder.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/MessageKeys.h"
#include "plugin/QXStream.h"
#include "plugin/ReadBstrFromStream.h"

namespace {

constexpr std::int32_t kFirstKnownVersion = 3;

}  // namespace

bool ReadKnownVersion(QXStream& reader, CQXPlugInObject* plugIn) {
  std::int32_t version = 0;
  reader.ReadInt32Array(&version, 1);
  if (version >= kFirstKnownVersion) return true;
  if (plugIn) plugIn->ReportError(keys::kRefreshVersion);
  return false;
}

bool ReadPartStreamEntry(QXStream& reader, PartStreamEntry& entry) {
  std::int32_t hostTag = 0;
  reader.ReadInt32Array(&hostTag, 1);
  BstrHolder name;
  ReadBstrFromStream(reader, name.Put());
  double value = 0;
  reader.ReadDoubleArray(&value, 1);
  if (reader.Failed()) return false;
  entry.name = name.View();
  entry.value = value;
  return true;
}

bool SkipPartStreamBytes(QXStream& reader, std::uint32_t count) {
  // The size comes from outside: what the stream does not hold is not read
  // and nothing is allocated for it.
  char chunk[4096];
  std::uint64_t left = count;
  const bool whole = left <= reader.BytesLeft();
  left = std::min<std::uint64_t>(left, reader.BytesLeft());
  while (left > 0 && !reader.Failed()) {
    const auto take = static_cast<ULONG>(std::min<std::uint64_t>(left, sizeof chunk));
    reader.ReadBytes(chunk, take);
    left -= take;
  }
  if (!whole) {
    // Asking for one byte past the end fails the reader, as a short read does.
    reader.ReadBytes(chunk, 1);
  }
  return whole && !reader.Failed();
}
