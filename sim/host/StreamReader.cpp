/*
 * Reads int32s and wide texts from an IStream in the byte order fixed once at construction. The
 * constructor peeks at the two bytes at offset 0, takes D9 E4 as big-endian and anything else as
 * little-endian, then seeks back, so reading goes on from the caller's position. Each read either
 * gets all its bytes or yields nullopt.
 */
#include "sim/host/StreamReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace simhost {
namespace {

// Yields 0 when the seek fails, so Remaining on a failing stream reports nothing left.
std::uint64_t Seek(IStream* stream, LONGLONG offset, DWORD origin) {
  ULARGE_INTEGER position{};
  if (FAILED(stream->Seek(platform::MakeLargeInteger(offset), origin, &position))) return 0;
  return position.QuadPart;
}

}  // namespace

StreamReader::StreamReader(IStream* stream) : stream_(stream) {
  const std::uint64_t position = Seek(stream_, 0, STREAM_SEEK_CUR);
  Seek(stream_, 0, STREAM_SEEK_SET);
  std::uint8_t mark[2] = {};
  ULONG got = 0;
  stream_->Read(mark, 2, &got);
  if (got == 2 && mark[0] == 0xD9 && mark[1] == 0xE4) order_ = ByteOrder::Big;
  Seek(stream_, static_cast<LONGLONG>(position), STREAM_SEEK_SET);
}

std::uint64_t StreamReader::Remaining() {
  const std::uint64_t position = Seek(stream_, 0, STREAM_SEEK_CUR);
  const std::uint64_t end = Seek(stream_, 0, STREAM_SEEK_END);
  Seek(stream_, static_cast<LONGLONG>(position), STREAM_SEEK_SET);
  return end > position ? end - position : 0;
}

bool StreamReader::Read(void* buffer, ULONG size) {
  ULONG got = 0;
  // A short read fails as an error does, so callers never see a value built from partial bytes.
  return SUCCEEDED(stream_->Read(buffer, size, &got)) && got == size;
}

std::optional<std::int32_t> StreamReader::Int32() {
  std::uint8_t bytes[4];
  if (!Read(bytes, 4)) return std::nullopt;
  if ((order_ == ByteOrder::Little) != (std::endian::native == std::endian::little)) std::reverse(bytes, bytes + 4);
  std::int32_t value;
  std::memcpy(&value, bytes, 4);
  return value;
}

std::optional<std::u16string> StreamReader::Text() {
  const std::optional<std::int32_t> count = Int32();
  if (!count) return std::nullopt;
  // A count of zero or less reads nothing more and gives an empty text, matching the writer, which
  // writes no units for an empty text.
  if (*count < 1) return std::u16string();
  // The units and their terminator must be in the stream before anything is
  // allocated for them.
  const std::uint64_t units = static_cast<std::uint64_t>(*count) + 1;
  // units is 64-bit, so count + 1 cannot overflow; a count of 3 needs 8 bytes, three units and the
  // zero.
  if (units * 2 > Remaining()) return std::nullopt;
  std::vector<std::uint8_t> bytes(units * 2);
  if (!Read(bytes.data(), static_cast<ULONG>(bytes.size()))) return std::nullopt;
  const bool reverse = (order_ == ByteOrder::Little) != (std::endian::native == std::endian::little);
  std::u16string text;
  for (std::uint64_t i = 0; i < units; ++i) {
    std::uint8_t unit[2] = {bytes[2 * i], bytes[2 * i + 1]};
    if (reverse) std::swap(unit[0], unit[1]);
    char16_t c;
    std::memcpy(&c, unit, 2);
    // The text ends at the first zero unit, but all units were already read, so the stream stands
    // past the terminator either way.
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

}  // namespace simhost
