// Reads the host's binary stream format from an IStream: scalars in the
// stream's byte order and wide texts, each read refusing what the stream
// cannot supply in full. The order comes from the mark at the stream's start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Stream.h"
#include "sim/host/StreamWriter.h"

namespace simhost {

class StreamReader {
 public:
  // Reads on from the stream's current position, in the byte order that the
  // mark at position 0 gives (little-endian when there is none).
  explicit StreamReader(IStream* stream);

  std::optional<std::int32_t> Int32();
  std::optional<std::u16string> Text();
  ByteOrder Order() const { return order_; }

 private:
  bool Read(void* buffer, ULONG size);
  std::uint64_t Remaining();

  IStream* stream_;
  ByteOrder order_ = ByteOrder::Little;
};

}  // namespace simhost
