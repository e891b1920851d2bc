// The streams the host hands the module, written as the host writes them:
// "Initialize2" (settings), "StreamNames" (which stream holds which part),
// the part streams and the root assembly's "Assembly" stream. Each writer
// starts with the byte-order mark of the order asked for.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/host/SettingsValues.h"
#include "sim/host/StreamWriter.h"

namespace simhost {

// The version the host writes into the headers of its streams.
inline constexpr std::int32_t kStreamVersion = 3004;

struct Initialize2 {
  std::int32_t version = kStreamVersion;
  std::int16_t reserved = 0;  // the 16-bit value after the version
  std::u16string outputFile;
  SettingsValues settings;
};

struct StreamNames {
  std::int32_t lead = 0;  // the int32 before the count
  // (model-name key, stream name), in the order written.
  std::vector<std::pair<std::u16string, std::u16string>> entries;
};

// A value the host sends back: a dimension symbol or parameter name and the
// value to write.
struct ValueEntry {
  std::int32_t tag = 0;  // the int32 in front of each entry
  std::u16string name;
  double value = 0;
};

// A stored reference: the number the host keeps for a reference key.
struct ReferenceEntry {
  std::int32_t number = 0;
  std::int32_t extra = 0;  // the int32 after the number
  std::string key;         // the key's bytes (narrow text), no terminator
};

struct PartStream {
  std::int32_t version = kStreamVersion;
  std::int32_t partId = 0;
  std::vector<ValueEntry> values;
  // Written as flag 1 and the text when present, flag 0 otherwise.
  std::optional<std::u16string> fingerprint;
  std::vector<std::uint8_t> block;  // the block the module reads past
  bool referenceMark = false;       // the reference data starts with its own mark
  std::vector<ReferenceEntry> references;
  // The stored transform, element (i, j) at 4 i + j; present with smart update.
  std::optional<std::array<double, 16>> transform;
};

struct AssemblyStream {
  std::int32_t version = kStreamVersion;
  std::int32_t stampVersion = 170;
  std::int32_t stampDate = 20071011;
  std::vector<ValueEntry> values;
};

std::vector<std::uint8_t> WriteInitialize2(const Initialize2& stream, ByteOrder order);
std::vector<std::uint8_t> WriteStreamNames(const StreamNames& stream, ByteOrder order);
std::vector<std::uint8_t> WritePartStream(const PartStream& stream, ByteOrder order);
std::vector<std::uint8_t> WriteAssemblyStream(const AssemblyStream& stream, ByteOrder order);

// The settings object's own data alone (no mark), as it follows the path.
void WriteSettingsValues(StreamWriter& writer, const SettingsValues& settings);

}  // namespace simhost
