/*
 * Builds the stream format in an in-memory byte vector: Mark writes the two-byte order mark,
 * scalars are copied byte by byte, reversed when the chosen order differs from the host's, and raw
 * bytes go in as given.
 */
#include "sim/host/StreamWriter.h"

#include <bit>
#include <cstring>

namespace simhost {

void StreamWriter::Mark() {
  static constexpr std::uint8_t little[2] = {0xCB, 0xE8};
  static constexpr std::uint8_t big[2] = {0xD9, 0xE4};
  Bytes(order_ == ByteOrder::Little ? little : big, 2);
}

void StreamWriter::Scalar(const void* value, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(value);
  // For example Int32(1) on a little-endian host gives 01 00 00 00 for Little and 00 00 00 01 for
  // Big.
  const bool reverse = (order_ == ByteOrder::Little) != (std::endian::native == std::endian::little);
  for (std::size_t i = 0; i < size; ++i) data_.push_back(bytes[reverse ? size - 1 - i : i]);
}

void StreamWriter::Int16(std::int16_t value) { Scalar(&value, sizeof value); }
void StreamWriter::Int32(std::int32_t value) { Scalar(&value, sizeof value); }
void StreamWriter::Double(double value) { Scalar(&value, sizeof value); }

// "ab" gives the count 2, then the units a and b and a zero unit; an empty text gives only the
// count 0.
void StreamWriter::Text(std::u16string_view text) {
  Int32(static_cast<std::int32_t>(text.size()));
  if (text.empty()) return;
  for (char16_t unit : text) Int16(static_cast<std::int16_t>(unit));
  Int16(0);
}

void StreamWriter::Bytes(const void* data, std::size_t count) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  data_.insert(data_.end(), bytes, bytes + count);
}

}  // namespace simhost
