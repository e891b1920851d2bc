// The binary stream format over a COM IStream.
#pragma once

#include <cstddef>

#include "platform/ComPtr.h"
#include "platform/Stream.h"
#include "plugin/QXStream.h"

// Where the next read of a stream begins; false when the stream can't tell.
bool StreamPosition(IStream* stream, ULONGLONG& position);
// Moves a stream to a position from its start; false when it refuses.
bool SeekStreamTo(IStream* stream, ULONGLONG position);

class QXIStream final : public QXStream {
 public:
  // What the constructor does about the byte-order mark.
  enum Mode : int {
    // Ask the stream: write the mark when it is open for writing, else read it.
    kModeAuto = 0,
    kModeRead = 1,
    kModeWrite = 2,
    // The bytes at the reader's position are data, whatever they look like:
    // no mark is read there, the byte order is the mark's at the stream's
    // start.
    kModeReadOn = 3,
  };

  // Takes a reference to the stream for the reader's life. Any mode other
  // than the four above neither reads nor writes a mark.
  QXIStream(IStream* stream, int mode);
  ~QXIStream() override = default;
  QXIStream(const QXIStream&) = delete;
  QXIStream& operator=(const QXIStream&) = delete;

  HRESULT ReadInt64Array(std::int64_t* values, ULONG count) override;
  HRESULT ReadGeomRefArray(OrvGeomReference* records, ULONG count) override;
  HRESULT ReadTopoIdArray(QXTopoId* records, ULONG count) override;
  HRESULT ReadInt2Array(QXInt2* pairs, ULONG count) override;
  HRESULT ReadDouble2Array(QXDouble2* pairs, ULONG count) override;
  HRESULT ReadInt3Array(QXInt3* triples, ULONG count) override;
  HRESULT ReadDouble3Array(QXDouble3* triples, ULONG count) override;
  HRESULT ReadList(QXIdList& list) override;
  HRESULT ReadFloatArray(float* values, ULONG count) override;
  HRESULT ReadDoubleArray(double* values, ULONG count) override;
  HRESULT ReadInt32Array(std::int32_t* values, ULONG count) override;
  HRESULT ReadInt32Array(std::uint32_t* values, ULONG count) override;
  HRESULT ReadInt16Array(std::int16_t* values, ULONG count) override;
  HRESULT ReadInt16Array(OLECHAR* units, ULONG count) override;
  HRESULT ReadString(char** text) override;
  HRESULT ReadBytes(void* buffer, ULONG count) override;

  HRESULT WriteInt64Array(const std::int64_t* values, ULONG count) override;
  HRESULT WriteGeomRefArray(const OrvGeomReference* records, ULONG count) override;
  HRESULT WriteTopoIdArray(const QXTopoId* records, ULONG count) override;
  HRESULT WriteArray8(const QXInt2* pairs, ULONG count) override;
  HRESULT WriteDouble2Array(const QXDouble2* pairs, ULONG count) override;
  HRESULT WriteInt3Array(const QXInt3* triples, ULONG count) override;
  HRESULT WriteDouble3Array(const QXDouble3* triples, ULONG count) override;
  HRESULT WriteArray4(const float* values, ULONG count) override;
  HRESULT WriteArray8(const double* values, ULONG count) override;
  HRESULT WriteArray4(const std::int32_t* values, ULONG count) override;
  HRESULT WriteArray4(const std::uint32_t* values, ULONG count) override;
  HRESULT WriteInt16Array(const std::int16_t* values, ULONG count) override;
  HRESULT WriteBytes(const void* buffer, ULONG count) override;
  HRESULT WriteGeomRef(const OrvGeomReference& record) override;
  HRESULT WriteTopoId(const QXTopoId& record) override;
  HRESULT WriteItem8(const QXInt2& pair) override;
  HRESULT WriteItem16(const QXDouble2& pair) override;
  HRESULT WriteItem12(const QXInt3& triple) override;
  HRESULT WriteItem24(const QXDouble3& triple) override;
  HRESULT WriteList(const QXIdList& list) override;
  HRESULT WriteFloat(float value) override;
  HRESULT WriteDouble(double value) override;
  HRESULT WriteInt32(std::int32_t value) override;
  HRESULT WriteInt32(std::uint32_t value) override;
  HRESULT WriteInt16(std::int16_t value) override;
  HRESULT WriteString(const char* text) override;
  HRESULT WriteByte(std::uint8_t value) override;
  HRESULT WriteByte(char value) override;

  HRESULT ReadInt32Record(QXTopoId& record) override;
  LONG GetVersion() const override { return kQXStreamVersion; }

  bool Failed() const override { return failed_; }
  ULONGLONG BytesLeft() override;

 private:
  void ReadMark();
  // Takes the byte order from the mark at the stream's start and goes back
  // to the position.
  void ReadOrderFromStart(ULONGLONG position);
  void WriteMark();
  // Reads until size bytes came or the stream delivers no more; the count.
  ULONG ReadUpTo(void* buffer, ULONG size);
  // Reads count scalars of width bytes each into dest, byte-reversed when the
  // orders differ; only whole scalars are stored. False once failed.
  bool ReadScalars(void* dest, std::size_t count, std::size_t width);
  template <class T>
  bool ReadOne(T& value) {
    return ReadScalars(&value, 1, sizeof(T));
  }
  HRESULT WriteRaw(const void* buffer, std::size_t size);

  ComPtr<IStream> stream_;
  bool machineLittleEndian_;
  bool streamLittleEndian_ = true;
  bool failed_ = false;
};
