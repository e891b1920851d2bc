// The platform's compact binary stream format: plain little- or big-endian
// scalars and arrays with no padding and no counts of their own, behind a
// two-byte byte-order mark at the start of the stream. QXStream is the
// abstract reader and writer; QXIStream implements it over an IStream.
//
// Readers: what the stream cannot supply stays in the destination as the
// caller left it, so callers initialise what they read. A reader that could
// not deliver everything it was asked for (the stream ended, a length was
// longer than what is left, memory ran out) sets the sticky Failed() flag and
// from then on delivers nothing, so a caller can stop a loop over a count.
// Every operation returns S_OK.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

class OrvGeomReference;
class QXIdList;

struct QXInt2 {
  std::int32_t x, y;
};
struct QXDouble2 {
  double x, y;
};
struct QXInt3 {
  std::int32_t x, y, z;
};
struct QXDouble3 {
  double x, y, z;
};
// A topology-id record; the extra value is carried only for flagged types.
struct QXTopoId {
  std::int32_t id, type, extra;
};

// Whether a topology-id record of this type carries the extra value.
bool TopoIdHasExtra(std::int32_t type);

inline constexpr LONG kQXStreamVersion = 3004;

class QXStream {
 public:
  virtual ~QXStream() = default;

  virtual HRESULT ReadInt64Array(std::int64_t* values, ULONG count) = 0;
  // Each record: int32 version; int32 assembly id when the version, taken as
  // unsigned, is above 1; int32 part id, geometry reference id and type.
  virtual HRESULT ReadGeomRefArray(OrvGeomReference* records, ULONG count) = 0;
  // Each record: int32 id, int32 type, int32 extra only for a flagged type.
  virtual HRESULT ReadTopoIdArray(QXTopoId* records, ULONG count) = 0;
  virtual HRESULT ReadInt2Array(QXInt2* pairs, ULONG count) = 0;
  virtual HRESULT ReadDouble2Array(QXDouble2* pairs, ULONG count) = 0;
  virtual HRESULT ReadInt3Array(QXInt3* triples, ULONG count) = 0;
  virtual HRESULT ReadDouble3Array(QXDouble3* triples, ULONG count) = 0;
  // int32 count n, then n uint32; the list is resized to n and filled.
  virtual HRESULT ReadList(QXIdList& list) = 0;
  virtual HRESULT ReadFloatArray(float* values, ULONG count) = 0;
  virtual HRESULT ReadDoubleArray(double* values, ULONG count) = 0;
  virtual HRESULT ReadInt32Array(std::int32_t* values, ULONG count) = 0;
  virtual HRESULT ReadInt32Array(std::uint32_t* values, ULONG count) = 0;
  virtual HRESULT ReadInt16Array(std::int16_t* values, ULONG count) = 0;
  virtual HRESULT ReadInt16Array(OLECHAR* units, ULONG count) = 0;
  // int32 length L, then L bytes. L = 0xFFFFFFFF gives a null text; otherwise
  // a guarded block (free it with GuardedFree) holding the text and a zero.
  virtual HRESULT ReadString(char** text) = 0;
  // Raw bytes, never reversed.
  virtual HRESULT ReadBytes(void* buffer, ULONG count) = 0;

  // Writers put every value in the machine's byte order.
  virtual HRESULT WriteInt64Array(const std::int64_t* values, ULONG count) = 0;
  virtual HRESULT WriteGeomRefArray(const OrvGeomReference* records, ULONG count) = 0;
  virtual HRESULT WriteTopoIdArray(const QXTopoId* records, ULONG count) = 0;
  virtual HRESULT WriteArray8(const QXInt2* pairs, ULONG count) = 0;
  virtual HRESULT WriteDouble2Array(const QXDouble2* pairs, ULONG count) = 0;
  virtual HRESULT WriteInt3Array(const QXInt3* triples, ULONG count) = 0;
  virtual HRESULT WriteDouble3Array(const QXDouble3* triples, ULONG count) = 0;
  virtual HRESULT WriteArray4(const float* values, ULONG count) = 0;
  virtual HRESULT WriteArray8(const double* values, ULONG count) = 0;
  virtual HRESULT WriteArray4(const std::int32_t* values, ULONG count) = 0;
  virtual HRESULT WriteArray4(const std::uint32_t* values, ULONG count) = 0;
  virtual HRESULT WriteInt16Array(const std::int16_t* values, ULONG count) = 0;
  virtual HRESULT WriteBytes(const void* buffer, ULONG count) = 0;
  // Version 2, assembly id, part id, geometry reference id and type.
  virtual HRESULT WriteGeomRef(const OrvGeomReference& record) = 0;
  virtual HRESULT WriteTopoId(const QXTopoId& record) = 0;
  virtual HRESULT WriteItem8(const QXInt2& pair) = 0;
  virtual HRESULT WriteItem16(const QXDouble2& pair) = 0;
  virtual HRESULT WriteItem12(const QXInt3& triple) = 0;
  virtual HRESULT WriteItem24(const QXDouble3& triple) = 0;
  virtual HRESULT WriteList(const QXIdList& list) = 0;
  virtual HRESULT WriteFloat(float value) = 0;
  virtual HRESULT WriteDouble(double value) = 0;
  virtual HRESULT WriteInt32(std::int32_t value) = 0;
  virtual HRESULT WriteInt32(std::uint32_t value) = 0;
  virtual HRESULT WriteInt16(std::int16_t value) = 0;
  // int32 length L (0 for a null text), then the L bytes, no terminating zero.
  virtual HRESULT WriteString(const char* text) = 0;
  virtual HRESULT WriteByte(std::uint8_t value) = 0;
  virtual HRESULT WriteByte(char value) = 0;

  // One int32 into the record's id; type and extra become 0. This default
  // reads nothing and returns S_FALSE.
  virtual HRESULT ReadInt32Record(QXTopoId& record);
  virtual LONG GetVersion() const = 0;

  // Whether a read could not deliver everything it was asked for.
  virtual bool Failed() const = 0;
  // The bytes between the current position and the end of the stream (0 when
  // the stream cannot tell); bounds every count or length read from it.
  virtual ULONGLONG BytesLeft() = 0;
};
