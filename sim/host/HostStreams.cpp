/*
 * Serializes the host stream structs into byte vectors through StreamWriter. Each writer starts
 * with a mark and a version, then fixed fields in a fixed order. Lists are written as an int32
 * count followed by their entries. The order of calls here is the layout a reader of these streams
 * must follow.
 */
#include "sim/host/HostStreams.h"

#include <type_traits>

namespace simhost {
namespace {

// A count, then a (tag, name, value) triple for each entry.
void WriteValues(StreamWriter& w, const std::vector<ValueEntry>& values) {
  w.Int32(static_cast<std::int32_t>(values.size()));
  for (const ValueEntry& entry : values) {
    w.Int32(entry.tag);
    w.Text(entry.name);
    w.Double(entry.value);
  }
}

void WriteReferences(StreamWriter& w, const PartStream& stream) {
  // The optional extra mark comes before the count. Each key is written as its byte length
  // followed by the raw bytes, with no terminator.
  if (stream.referenceMark) w.Mark();
  w.Int32(static_cast<std::int32_t>(stream.references.size()));
  for (const ReferenceEntry& entry : stream.references) {
    w.Int32(entry.number);
    w.Int32(entry.extra);
    w.Int32(static_cast<std::int32_t>(entry.key.size()));
    w.Bytes(entry.key.data(), entry.key.size());
  }
}

}  // namespace

void WriteSettingsValues(StreamWriter& writer, const SettingsValues& settings) {
  // Text settings are written as text, and every other setting as an int32.
  SettingsValues::ForEach(settings, [&](const auto& value) {
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::u16string>)
      writer.Text(value);
    else
      writer.Int32(value);
  });
}

std::vector<std::uint8_t> WriteInitialize2(const Initialize2& stream, ByteOrder order) {
  StreamWriter w(order);
  w.Mark();
  w.Int32(stream.version);
  w.Int16(stream.reserved);
  w.Text(stream.outputFile);
  WriteSettingsValues(w, stream.settings);
  return w.Take();
}

std::vector<std::uint8_t> WriteStreamNames(const StreamNames& stream, ByteOrder order) {
  StreamWriter w(order);
  w.Mark();
  w.Int32(stream.lead);
  w.Int32(static_cast<std::int32_t>(stream.entries.size()));
  for (const auto& [key, name] : stream.entries) {
    w.Text(key);
    w.Text(name);
  }
  return w.Take();
}

std::vector<std::uint8_t> WritePartStream(const PartStream& stream, ByteOrder order) {
  StreamWriter w(order);
  w.Mark();
  w.Int32(stream.version);
  w.Int32(stream.partId);
  WriteValues(w, stream.values);
  // Flag 1 and then the text, or flag 0 alone.
  w.Int32(stream.fingerprint ? 1 : 0);
  if (stream.fingerprint) w.Text(*stream.fingerprint);
  w.Int32(static_cast<std::int32_t>(stream.block.size()));
  w.Bytes(stream.block.data(), stream.block.size());
  WriteReferences(w, stream);
  // No flag comes before the transform. Without one, the stream ends right after the references;
  // with one, 16 doubles follow in stored order.
  if (stream.transform)
    for (double element : *stream.transform) w.Double(element);
  return w.Take();
}

std::vector<std::uint8_t> WriteAssemblyStream(const AssemblyStream& stream, ByteOrder order) {
  StreamWriter w(order);
  w.Mark();
  w.Int32(stream.version);
  w.Int32(stream.stampVersion);
  w.Int32(stream.stampDate);
  WriteValues(w, stream.values);
  return w.Take();
}

}  // namespace simhost
