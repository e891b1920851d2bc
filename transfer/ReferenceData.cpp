// The references a host kept from the previous transfer, read back from the
// part's input stream so that keys made now can take the stored numbers.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/TextConversion.h"
#include "plugin/QXIStream.h"
#include "transfer/PartDataCollector.h"

namespace {

// After the block a part record holds nothing but, with smart update, the
// stored transform.
constexpr ULONGLONG kTransformBytes = 16 * sizeof(double);

struct StoredReference {
  std::u16string key;
  std::int32_t number = 0;
};

// One reading of the block by a reader attached in the given mode.
struct BlockReading {
  bool markRead = false;  // the reader took the block's first bytes for a mark
  bool whole = false;     // the count and every entry it counts were there
  std::vector<StoredReference> entries;
  ULONGLONG end = 0;   // the stream's position after the reading
  ULONGLONG left = 0;  // the bytes after it

  // Whether it read a whole block that ends the record.
  bool EndsRecord() const { return whole && (left == 0 || left == kTransformBytes); }
};

ULONGLONG PositionOf(IStream* stream) {
  ULONGLONG position = 0;
  StreamPosition(stream, position);
  return position;
}

// One entry: its number, an int32 not used, the key's length and bytes;
// false when the stream does not hold it whole.
bool ReadEntry(QXStream& reader, StoredReference& entry) {
  std::int32_t fields[3] = {0, 0, 0};
  reader.ReadInt32Array(fields, 3);
  const std::int32_t length = fields[2];
  if (reader.Failed() || length < 0 || static_cast<ULONGLONG>(length) > reader.BytesLeft()) return false;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  if (length > 0) reader.ReadBytes(bytes.data(), static_cast<ULONG>(length));
  if (reader.Failed()) return false;
  // The key ends at its first zero byte, as a terminated text would.
  bytes.resize(std::min(bytes.size(), bytes.find('\0')));
  entry = {platform::ToUtf16(bytes), fields[0]};
  return true;
}

// Reads the count and the entries. Counts and lengths come from outside:
// the reading ends at the first one the stream can't hold.
BlockReading ReadBlock(IStream* stream, int mode) {
  BlockReading reading;
  const ULONGLONG start = PositionOf(stream);
  QXIStream reader(stream, mode);
  reading.markRead = PositionOf(stream) != start;
  std::int32_t count = 0;
  reader.ReadInt32Array(&count, 1);
  reading.whole = !reader.Failed();
  for (std::int32_t i = 0; i < count && reading.whole; ++i) {
    StoredReference entry;
    reading.whole = ReadEntry(reader, entry);
    if (reading.whole) reading.entries.push_back(std::move(entry));
  }
  reading.end = PositionOf(stream);
  reading.left = reader.BytesLeft();
  return reading;
}

}  // namespace

bool PartDataCollector::ReadReferenceData(IStream* stream) {
  if (!stream) return false;
  const ULONGLONG start = PositionOf(stream);
  // The block may begin with a mark of its own. A count whose first bytes
  // look like one (59595 or 58585 and up, little-endian) is read as a count
  // when the bytes after such a mark don't make a whole block that ends the
  // record and the count does.
  BlockReading reading = ReadBlock(stream, QXIStream::kModeRead);
  if (reading.markRead && !reading.EndsRecord()) {
    SeekStreamTo(stream, start);
    BlockReading asCount = ReadBlock(stream, QXIStream::kModeReadOn);
    if (asCount.EndsRecord())
      reading = std::move(asCount);
    else
      SeekStreamTo(stream, reading.end);
  }
  for (StoredReference& entry : reading.entries) referenceMap.emplace(std::move(entry.key), entry.number);
  return reading.whole;
}
