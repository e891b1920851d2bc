// The references a host kept from the previous transfer, read back from the
// part's input stream so that keys made now can take the stored numbers.
#include <string>

#include "platform/TextConversion.h"
#include "plugin/QXIStream.h"
#include "transfer/PartDataCollector.h"

void PartDataCollector::ReadReferenceData(IStream* stream) {
  if (!stream) return;
  QXIStream reader(stream, QXIStream::kModeRead);
  ReadReferenceData(reader);
}

void PartDataCollector::ReadReferenceData(QXStream& reader) {
  std::int32_t count = 0;
  reader.ReadInt32Array(&count, 1);
  // Counts and lengths come from outside: the block ends at the first one
  // the stream can't hold.
  for (std::int32_t i = 0; i < count && !reader.Failed(); ++i) {
    std::int32_t entry[3] = {0, 0, 0};  // number, unused, key length
    reader.ReadInt32Array(entry, 3);
    const std::int32_t length = entry[2];
    if (reader.Failed() || length < 0 || static_cast<ULONGLONG>(length) > reader.BytesLeft()) break;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (length > 0) reader.ReadBytes(bytes.data(), static_cast<ULONG>(length));
    if (reader.Failed()) break;
    // The key ends at its first zero byte, as a terminated text would.
    bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
    referenceMap.emplace(platform::ToUtf16(bytes), entry[0]);
  }
}
