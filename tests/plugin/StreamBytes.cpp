/*
 * Builds memory streams for the binary stream tests. It can wrap them in a scripted stream that
 * passes each IStream call to the memory stream, but can cap how many bytes one Read asks for,
 * make Stat fail, or replace the mode Stat reports. The helpers check their own calls with gtest
 * expectations, so a failed create or seek shows as a test failure. Byte helpers write 32-bit
 * values in either byte order and join byte vectors.
 */
#include "StreamBytes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ComObject.h"
#include "plugin/QXIStream.h"

namespace {

class ScriptedStream : public platform::ComObject<ScriptedStream, IStream> {
 public:
  ScriptedStream(ComPtr<IStream> inner, StreamScript script) : inner_(std::move(inner)), script_(script) {}

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    // Caps the request: with maxPerRead 4, a read of 10 bytes asks the inner stream for 4, so
    // callers must loop.
    return inner_->Read(buffer, std::min(size, script_.maxPerRead), read);
  }
  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
    return inner_->Write(buffer, size, written);
  }
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
    return inner_->Seek(move, origin, position);
  }
  HRESULT SetSize(ULARGE_INTEGER size) override { return inner_->SetSize(size); }
  HRESULT CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override {
    return inner_->CopyTo(target, size, read, written);
  }
  HRESULT Commit(DWORD flags) override { return inner_->Commit(flags); }
  HRESULT Revert() override { return inner_->Revert(); }
  // Region locks are refused, not passed on.
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT Stat(STATSTG* stat, DWORD flags) override {
    // Fails before the inner stream is asked, so stat is left as the caller passed it.
    if (script_.statFails) return STG_E_ACCESSDENIED;
    const HRESULT hr = inner_->Stat(stat, flags);
    // The mode is replaced only on success; the other fields come from the memory stream.
    if (SUCCEEDED(hr)) stat->grfMode = script_.grfMode;
    return hr;
  }
  HRESULT Clone(IStream** clone) override { return inner_->Clone(clone); }

 private:
  ComPtr<IStream> inner_;
  StreamScript script_;
};

}  // namespace

ComPtr<IStream> StreamOf(const Bytes& bytes) {
  ComPtr<IStream> stream;
  // On failure the expectation records it and an empty pointer comes back.
  EXPECT_EQ(platform::CreateMemoryStream(bytes, stream.Put()), S_OK);
  return stream;
}

ULONGLONG PositionOf(IStream* stream) {
  ULONGLONG position = 0;
  EXPECT_TRUE(StreamPosition(stream, position));
  return position;
}

void SeekStream(IStream* stream, ULONGLONG position) { EXPECT_TRUE(SeekStreamTo(stream, position)); }

Bytes ContentOf(IStream* stream) {
  // Reading everything moves the position, so it is saved first and restored after.
  const ULONGLONG position = PositionOf(stream);
  Bytes all = platform::ReadAllBytes(stream);
  SeekStream(stream, position);
  return all;
}

Bytes Le32(std::uint32_t v) {
  // Low byte first: 0x01020304 gives 04 03 02 01, where Be32 gives 01 02 03 04.
  return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

Bytes Be32(std::uint32_t v) {
  return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}

Bytes Int32In(simhost::ByteOrder order, std::uint32_t v) {
  return order == simhost::ByteOrder::Little ? Le32(v) : Be32(v);
}

const char* OrderName(simhost::ByteOrder order) {
  return order == simhost::ByteOrder::Little ? "little-endian" : "big-endian";
}

// a is taken by value, so the left operand is a copy that gets b appended.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

ComPtr<IStream> ScriptedStreamOf(const Bytes& bytes, StreamScript script) {
  return ComPtr<IStream>(platform::MakeComObject<ScriptedStream>(StreamOf(bytes), script).Get());
}
