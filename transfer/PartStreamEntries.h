// Fields shared by a part's input stream and the "Assembly" stream: the value
// entries (an int32 the host keeps for itself, a dimension symbol or
// parameter name, the value) and the block the module reads past.
#pragma once

#include <cstdint>
#include <string>

class CQXPlugInObject;
class QXStream;

struct PartStreamEntry {
  std::u16string name;
  double value = 0;
};

// Reads the stream's version; false, with the error reported through the
// plug-in when there is one, for a version the module does not know.
bool ReadKnownVersion(QXStream& reader, CQXPlugInObject* plugIn);
// Reads one entry; false when the stream ended before the entry was whole.
bool ReadPartStreamEntry(QXStream& reader, PartStreamEntry& entry);
// Reads past count bytes a small chunk at a time, never more than the stream
// holds; false when it held fewer (the reader has then failed).
bool SkipPartStreamBytes(QXStream& reader, std::uint32_t count);
