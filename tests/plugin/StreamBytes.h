// Streams of given bytes for the binary stream tests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ComPtr.h"
#include "platform/Stream.h"
#include "sim/host/StreamWriter.h"

using Bytes = std::vector<std::uint8_t>;

// A memory stream holding bytes, at position 0.
ComPtr<IStream> StreamOf(const Bytes& bytes);
ULONGLONG PositionOf(IStream* stream);
void SeekStream(IStream* stream, ULONGLONG position);
// Every byte of the stream; the position stays where it was.
Bytes ContentOf(IStream* stream);

// Byte forms of values, for building fixtures.
Bytes Le32(std::uint32_t v);
Bytes Be32(std::uint32_t v);
Bytes operator+(Bytes a, const Bytes& b);
// A 32-bit value in the byte order's form.
Bytes Int32In(simhost::ByteOrder order, std::uint32_t v);

// Both byte orders of the host's streams, and their names.
inline constexpr simhost::ByteOrder kOrders[] = {simhost::ByteOrder::Little, simhost::ByteOrder::Big};
const char* OrderName(simhost::ByteOrder order);

// How a scripted stream misbehaves.
struct StreamScript {
  ULONG maxPerRead = 0xFFFFFFFFu;  // bytes one Read delivers at most
  bool statFails = false;
  DWORD grfMode = STGM_READ;
};

// A stream over bytes that behaves as the script says.
ComPtr<IStream> ScriptedStreamOf(const Bytes& bytes, StreamScript script);
