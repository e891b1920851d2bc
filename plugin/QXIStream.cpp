/*
 * Reads and writes the plug-in's binary format over a COM IStream, which starts with a two-byte
 * byte-order mark. The constructor reads or writes that mark according to its mode, and the mark
 * sets the stream's order. Every typed read goes through ReadScalars, which reverses each scalar's
 * bytes when the stream's order differs from the machine's, and sets failed_ at the first short
 * read. Writes copy values raw, in machine order, through WriteRaw. Read methods return S_OK even
 * when they fail, so callers test Failed() after a run of reads.
 */
#include "plugin/QXIStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "platform/TaskMemory.h"
#include "plugin/GuardedBlock.h"
#include "plugin/OrvGeomReference.h"
#include "plugin/QXIdList.h"

namespace {

// The mark is the 16-bit value 0xE8CB: bytes CB E8 in a little-endian stream,
// D9 E4 in a big-endian one.
constexpr std::uint16_t kByteOrderMark = 0xE8CB;
constexpr BYTE kLittleMark[2] = {0xCB, 0xE8};
constexpr BYTE kBigMark[2] = {0xD9, 0xE4};

// Pairs and triples are packed runs of 4- or 8-byte scalars, so n pairs are read as 2n scalars and
// writers copy them raw.
static_assert(sizeof(QXInt2) == 8 && sizeof(QXDouble2) == 16);
static_assert(sizeof(QXInt3) == 12 && sizeof(QXDouble3) == 24);
// WriteTopoId writes either the first 8 of these 12 bytes or all of them.
static_assert(sizeof(QXTopoId) == 12);

// Which order a two-byte mark names; false when it is no mark.
bool MarkOrder(const BYTE (&bytes)[2], bool& littleEndian) {
  if (bytes[0] == kLittleMark[0] && bytes[1] == kLittleMark[1]) {
    littleEndian = true;
    return true;
  }
  if (bytes[0] == kBigMark[0] && bytes[1] == kBigMark[1]) {
    littleEndian = false;
    return true;
  }
  return false;
}

}  // namespace

// A seek of 0 from the current position reports the position without moving it.
bool StreamPosition(IStream* stream, ULONGLONG& position) {
  ULARGE_INTEGER at{};
  if (FAILED(stream->Seek(platform::MakeLargeInteger(0), STREAM_SEEK_CUR, &at))) return false;
  position = at.QuadPart;
  return true;
}

bool SeekStreamTo(IStream* stream, ULONGLONG position) {
  return SUCCEEDED(stream->Seek(platform::MakeLargeInteger(static_cast<LONGLONG>(position)),
                                STREAM_SEEK_SET, nullptr));
}

QXIStream::QXIStream(IStream* stream, int mode)
    : stream_(stream), machineLittleEndian_(std::endian::native == std::endian::little) {
  if (!stream_) return;
  switch (mode) {
    case kModeAuto: {
      STATSTG stat{};
      // When Stat fails, no mark is read or written and the order stays little-endian.
      if (FAILED(stream_->Stat(&stat, STATFLAG_NONAME))) return;
      CoTaskMemFree(stat.pwcsName);
      // Only the STGM_WRITE bit is tested, so a stream opened with STGM_READWRITE takes the read
      // path.
      if (stat.grfMode & STGM_WRITE)
        WriteMark();
      else
        ReadMark();
      break;
    }
    case kModeRead:
      ReadMark();
      break;
    case kModeWrite:
      WriteMark();
      break;
    case kModeReadOn: {
      ULONGLONG position = 0;
      // When the position can't be told, the order stays little-endian.
      if (StreamPosition(stream_.Get(), position)) ReadOrderFromStart(position);
      break;
    }
    default:
      break;
  }
}

void QXIStream::ReadMark() {
  ULONGLONG start = 0;
  if (!StreamPosition(stream_.Get(), start)) return;
  BYTE bytes[2] = {0, 0};
  // An empty stream, or one already at its end, gives 0 bytes and nothing is consumed.
  const ULONG got = ReadUpTo(bytes, 2);
  if (got == 0) return;
  // Only a whole mark is consumed; one or two other bytes are data, and the seeks below give them
  // back.
  if (got == 2 && MarkOrder(bytes, streamLittleEndian_)) return;
  // A reader in the middle of a stream takes the order from its start and
  // goes on at its own position.
  if (start != 0)
    ReadOrderFromStart(start);
  else
    SeekStreamTo(stream_.Get(), 0);
}

void QXIStream::ReadOrderFromStart(ULONGLONG position) {
  BYTE first[2] = {0, 0};
  // A start without a mark leaves the order unchanged, and the seek back runs even when the first
  // read failed.
  if (SeekStreamTo(stream_.Get(), 0) && ReadUpTo(first, 2) == 2) MarkOrder(first, streamLittleEndian_);
  SeekStreamTo(stream_.Get(), position);
}

// WriteRaw writes the mark in machine order, so it records the writer's own order.
void QXIStream::WriteMark() { WriteInt16(static_cast<std::int16_t>(kByteOrderMark)); }

ULONG QXIStream::ReadUpTo(void* buffer, ULONG size) {
  auto* out = static_cast<BYTE*>(buffer);
  ULONG total = 0;
  // IStream::Read may deliver fewer bytes than asked, so it is called again until size is reached;
  // a call that gives nothing or fails ends the loop.
  while (total < size) {
    ULONG got = 0;
    const HRESULT hr = stream_->Read(out + total, size - total, &got);
    // A stream that reports more than was asked can't push total past size.
    got = std::min(got, size - total);
    total += got;
    if (got == 0 || FAILED(hr)) break;
  }
  return total;
}

bool QXIStream::ReadScalars(void* dest, std::size_t count, std::size_t width) {
  // Once a read has failed, every later read stores nothing, so a run of reads can be checked once
  // at its end.
  if (failed_ || !stream_) {
    failed_ = true;
    return false;
  }
  // Through a chunk, so that a scalar the stream delivers only in part never
  // reaches the destination.
  alignas(8) BYTE chunk[4096];
  // Example: the int32 0x01020304 in a big-endian stream arrives as 01 02 03 04; reversed to 04 03
  // 02 01, it reads as 0x01020304 on a little-endian machine.
  const bool reverse = streamLittleEndian_ != machineLittleEndian_;
  auto* out = static_cast<BYTE*>(dest);
  std::size_t left = count * width;
  while (left > 0) {
    // Both 4096 and left are multiples of every width used here (1, 2, 4, 8), so a full read
    // always ends on a scalar boundary.
    const auto want = static_cast<ULONG>(std::min(left, sizeof chunk));
    const ULONG got = ReadUpTo(chunk, want);
    // Example: three 4-byte scalars (12 bytes) with 10 bytes left give whole 8, so two scalars are
    // stored, the third is untouched and failed_ is set.
    const std::size_t whole = got / width * width;
    if (reverse && width > 1)
      for (std::size_t i = 0; i < whole; i += width) std::reverse(chunk + i, chunk + i + width);
    std::memcpy(out, chunk, whole);
    out += whole;
    left -= whole;
    if (got < want) {
      failed_ = true;
      return false;
    }
  }
  return true;
}

// The size comes from Stat when it answers, else from a seek to the end and back. The result is 0
// when the position is past the end or can't be found.
ULONGLONG QXIStream::BytesLeft() {
  if (!stream_) return 0;
  ULONGLONG position = 0;
  if (!StreamPosition(stream_.Get(), position)) return 0;
  ULONGLONG size = 0;
  STATSTG stat{};
  if (SUCCEEDED(stream_->Stat(&stat, STATFLAG_NONAME))) {
    CoTaskMemFree(stat.pwcsName);
    size = stat.cbSize.QuadPart;
  } else {
    ULARGE_INTEGER end{};
    if (FAILED(stream_->Seek(platform::MakeLargeInteger(0), STREAM_SEEK_END, &end))) return 0;
    SeekStreamTo(stream_.Get(), position);
    size = end.QuadPart;
  }
  return size > position ? size - position : 0;
}

HRESULT QXIStream::ReadInt64Array(std::int64_t* values, ULONG count) {
  ReadScalars(values, count, 8);
  return S_OK;
}

HRESULT QXIStream::ReadGeomRefArray(OrvGeomReference* records, ULONG count) {
  for (ULONG i = 0; i < count; ++i) {
    std::int32_t version = 0, assemblyId = 0, partId = 0, geomRefId = 0, geomRefType = 0;
    if (!ReadOne(version)) break;
    // The version is compared unsigned, so records of version 0 or 1 carry no assembly id and get
    // 0, while a negative version counts as large.
    if (static_cast<std::uint32_t>(version) > 1) ReadOne(assemblyId);
    ReadOne(partId);
    ReadOne(geomRefId);
    // A record the stream could not deliver whole is not assigned.
    if (!ReadOne(geomRefType)) break;
    records[i] = OrvGeomReference::FromStreamRecord(assemblyId, partId, geomRefId, geomRefType);
  }
  return S_OK;
}

HRESULT QXIStream::ReadTopoIdArray(QXTopoId* records, ULONG count) {
  for (ULONG i = 0; i < count; ++i) {
    QXTopoId& record = records[i];
    // Unlike a geometry reference, a record cut short keeps the fields read before the failure;
    // the records after it are untouched.
    if (!ReadOne(record.id) || !ReadOne(record.type)) break;
    // Like WriteTopoId, the extra field is in the stream only for types that carry one; for other
    // types it is set to 0.
    if (!TopoIdHasExtra(record.type))
      record.extra = 0;
    else if (!ReadOne(record.extra))
      break;
  }
  return S_OK;
}

HRESULT QXIStream::ReadInt2Array(QXInt2* pairs, ULONG count) {
  ReadScalars(pairs, std::size_t{count} * 2, 4);
  return S_OK;
}

HRESULT QXIStream::ReadDouble2Array(QXDouble2* pairs, ULONG count) {
  ReadScalars(pairs, std::size_t{count} * 2, 8);
  return S_OK;
}

HRESULT QXIStream::ReadInt3Array(QXInt3* triples, ULONG count) {
  ReadScalars(triples, std::size_t{count} * 3, 4);
  return S_OK;
}

HRESULT QXIStream::ReadDouble3Array(QXDouble3* triples, ULONG count) {
  ReadScalars(triples, std::size_t{count} * 3, 8);
  return S_OK;
}

HRESULT QXIStream::ReadList(QXIdList& list) {
  std::int32_t n = 0;
  ReadOne(n);
  // A negative count is taken as corrupt: take becomes 0, the list is emptied and nothing more is
  // read.
  if (n < 0) failed_ = true;
  // The list holds no more items than the stream has left.
  const ULONGLONG itemsLeft = failed_ ? 0 : BytesLeft() / sizeof(std::uint32_t);
  // Example: n = 1000 with 40 bytes left gives take 10, so ten ids are read and failed_ is set
  // below. A reader that has already failed gets an empty list.
  const LONG take = static_cast<LONG>(std::min<ULONGLONG>(n < 0 ? 0 : n, itemsLeft));
  if (!list.Resize(take)) {
    // Memory ran out: the list is left empty and its bytes are not consumed.
    list.Resize(0);
    failed_ = true;
    return S_OK;
  }
  if (take > 0) ReadScalars(list.Data(), take, sizeof(std::uint32_t));
  if (take < n) failed_ = true;
  return S_OK;
}

HRESULT QXIStream::ReadFloatArray(float* values, ULONG count) {
  ReadScalars(values, count, 4);
  return S_OK;
}

HRESULT QXIStream::ReadDoubleArray(double* values, ULONG count) {
  ReadScalars(values, count, 8);
  return S_OK;
}

HRESULT QXIStream::ReadInt32Array(std::int32_t* values, ULONG count) {
  ReadScalars(values, count, 4);
  return S_OK;
}

HRESULT QXIStream::ReadInt32Array(std::uint32_t* values, ULONG count) {
  ReadScalars(values, count, 4);
  return S_OK;
}

HRESULT QXIStream::ReadInt16Array(std::int16_t* values, ULONG count) {
  ReadScalars(values, count, 2);
  return S_OK;
}

HRESULT QXIStream::ReadInt16Array(OLECHAR* units, ULONG count) {
  ReadScalars(units, count, 2);
  return S_OK;
}

HRESULT QXIStream::ReadString(char** text) {
  std::uint32_t length = 0;
  // A failed length read, or a length of all ones, gives null. WriteString writes a null text as
  // length 0, which reads back as a one-byte block, not null.
  if (!ReadOne(length) || length == 0xFFFFFFFFu) {
    *text = nullptr;
    return S_OK;
  }
  // A length longer than what is left gives what is left, and a failure.
  const auto take = static_cast<std::size_t>(std::min<ULONGLONG>(length, BytesLeft()));
  // The block is one byte longer than the text. When allocation fails, *text is null and the
  // text's bytes stay unread.
  auto* block = static_cast<char*>(GuardedAlloc(take + 1));
  *text = block;
  if (!block) {
    failed_ = true;
    return S_OK;
  }
  if (take > 0) ReadScalars(block, take, 1);
  if (take < length) failed_ = true;
  return S_OK;
}

HRESULT QXIStream::ReadBytes(void* buffer, ULONG count) {
  ReadScalars(buffer, count, 1);
  return S_OK;
}

// Only the id is read; type and extra are zeroed, whatever follows in the stream.
HRESULT QXIStream::ReadInt32Record(QXTopoId& record) {
  ReadOne(record.id);
  record.type = 0;
  record.extra = 0;
  return S_OK;
}

// IStream::Write takes a ULONG count, so a larger buffer goes out in pieces of at most ULONG's
// maximum. Without a stream, nothing is written.
HRESULT QXIStream::WriteRaw(const void* buffer, std::size_t size) {
  if (!stream_) return S_OK;
  const auto* in = static_cast<const BYTE*>(buffer);
  while (size > 0) {
    const auto part = static_cast<ULONG>(std::min<std::size_t>(size, std::numeric_limits<ULONG>::max()));
    stream_->Write(in, part, nullptr);
    in += part;
    size -= part;
  }
  return S_OK;
}

HRESULT QXIStream::WriteInt64Array(const std::int64_t* values, ULONG count) {
  return WriteRaw(values, std::size_t{count} * 8);
}

HRESULT QXIStream::WriteGeomRefArray(const OrvGeomReference* records, ULONG count) {
  for (ULONG i = 0; i < count; ++i) WriteGeomRef(records[i]);
  return S_OK;
}

HRESULT QXIStream::WriteTopoIdArray(const QXTopoId* records, ULONG count) {
  for (ULONG i = 0; i < count; ++i) WriteTopoId(records[i]);
  return S_OK;
}

HRESULT QXIStream::WriteArray8(const QXInt2* pairs, ULONG count) {
  return WriteRaw(pairs, std::size_t{count} * sizeof(QXInt2));
}

HRESULT QXIStream::WriteDouble2Array(const QXDouble2* pairs, ULONG count) {
  return WriteRaw(pairs, std::size_t{count} * sizeof(QXDouble2));
}

HRESULT QXIStream::WriteInt3Array(const QXInt3* triples, ULONG count) {
  return WriteRaw(triples, std::size_t{count} * sizeof(QXInt3));
}

HRESULT QXIStream::WriteDouble3Array(const QXDouble3* triples, ULONG count) {
  return WriteRaw(triples, std::size_t{count} * sizeof(QXDouble3));
}

HRESULT QXIStream::WriteArray4(const float* values, ULONG count) {
  return WriteRaw(values, std::size_t{count} * 4);
}

HRESULT QXIStream::WriteArray8(const double* values, ULONG count) {
  return WriteRaw(values, std::size_t{count} * 8);
}

HRESULT QXIStream::WriteArray4(const std::int32_t* values, ULONG count) {
  return WriteRaw(values, std::size_t{count} * 4);
}

HRESULT QXIStream::WriteArray4(const std::uint32_t* values, ULONG count) {
  return WriteRaw(values, std::size_t{count} * 4);
}

HRESULT QXIStream::WriteInt16Array(const std::int16_t* values, ULONG count) {
  return WriteRaw(values, std::size_t{count} * 2);
}

HRESULT QXIStream::WriteBytes(const void* buffer, ULONG count) { return WriteRaw(buffer, count); }

HRESULT QXIStream::WriteGeomRef(const OrvGeomReference& record) {
  // All five fields are always written, with kStreamVersion first; ReadGeomRefArray reads the
  // assembly id only when the version it reads is above 1.
  const std::int32_t fields[5] = {OrvGeomReference::kStreamVersion, record.AssemblyId, record.PartId,
                                  record.GeomRefId(), record.GeomRefType};
  return WriteRaw(fields, sizeof fields);
}

HRESULT QXIStream::WriteTopoId(const QXTopoId& record) {
  // These are the byte counts ReadTopoIdArray reads: 8 for id and type, 12 when the type also
  // carries the extra field.
  return WriteRaw(&record, TopoIdHasExtra(record.type) ? 12 : 8);
}

HRESULT QXIStream::WriteItem8(const QXInt2& pair) { return WriteRaw(&pair, sizeof pair); }
HRESULT QXIStream::WriteItem16(const QXDouble2& pair) { return WriteRaw(&pair, sizeof pair); }
HRESULT QXIStream::WriteItem12(const QXInt3& triple) { return WriteRaw(&triple, sizeof triple); }
HRESULT QXIStream::WriteItem24(const QXDouble3& triple) { return WriteRaw(&triple, sizeof triple); }

HRESULT QXIStream::WriteList(const QXIdList& list) {
  // The count comes first, then the ids raw, which is the layout ReadList expects.
  WriteInt32(static_cast<std::uint32_t>(list.GetCount()));
  return WriteRaw(list.Data(), std::size_t(list.GetCount()) * sizeof(std::uint32_t));
}

HRESULT QXIStream::WriteFloat(float value) { return WriteRaw(&value, sizeof value); }
HRESULT QXIStream::WriteDouble(double value) { return WriteRaw(&value, sizeof value); }
HRESULT QXIStream::WriteInt32(std::int32_t value) { return WriteRaw(&value, sizeof value); }
HRESULT QXIStream::WriteInt32(std::uint32_t value) { return WriteRaw(&value, sizeof value); }
HRESULT QXIStream::WriteInt16(std::int16_t value) { return WriteRaw(&value, sizeof value); }

HRESULT QXIStream::WriteString(const char* text) {
  // The length is written without a terminator; a null text writes only a length of 0.
  const auto length = static_cast<std::uint32_t>(text ? std::strlen(text) : 0);
  WriteInt32(length);
  return WriteRaw(text, length);
}

HRESULT QXIStream::WriteByte(std::uint8_t value) { return WriteRaw(&value, 1); }
HRESULT QXIStream::WriteByte(char value) { return WriteRaw(&value, 1); }
