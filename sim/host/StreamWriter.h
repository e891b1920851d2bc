// Writes the platform's binary stream format the way the host does: a
// two-byte order mark, then plain scalars in the chosen byte order, and wide
// texts as an int32 count n followed by n + 1 UTF-16 units (the last a zero;
// no units at all for an empty text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace simhost {

enum class ByteOrder { Little, Big };

class StreamWriter {
 public:
  explicit StreamWriter(ByteOrder order) : order_(order) {}

  // CB E8 for a little-endian stream, D9 E4 for a big-endian one.
  void Mark();
  void Int16(std::int16_t value);
  void Int32(std::int32_t value);
  void Double(double value);
  void Text(std::u16string_view text);
  // Raw bytes, never reordered.
  void Bytes(const void* data, std::size_t count);

  ByteOrder Order() const { return order_; }
  const std::vector<std::uint8_t>& Data() const { return data_; }
  std::vector<std::uint8_t> Take() { return std::move(data_); }

 private:
  void Scalar(const void* value, std::size_t size);

  ByteOrder order_;
  std::vector<std::uint8_t> data_;
};

}  // namespace simhost
