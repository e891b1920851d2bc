// The memory stream's parts that the memory storage shares: the bytes, which
// several openings of one stream use together, and the stream over them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ComObject.h"
#include "platform/Stream.h"

namespace platform {

// The bytes of one stream, in one task-memory block (grown as needed).
class StreamBytes {
 public:
  StreamBytes() = default;
  ~StreamBytes();
  StreamBytes(const StreamBytes&) = delete;
  StreamBytes& operator=(const StreamBytes&) = delete;

  // Creates the first block; false when memory runs out.
  bool Init();
  std::uint64_t Size() const { return size_; }
  const std::uint8_t* Data() const { return data_; }
  std::uint8_t* Data() { return data_; }
  // Grows (zero-filled) or shrinks; false (nothing changed) when memory runs out.
  bool Resize(std::uint64_t size);

 private:
  std::uint8_t* data_ = nullptr;
  std::uint64_t size_ = 0;
  std::uint64_t capacity_ = 0;
};

class MemoryStream : public ComObject<MemoryStream, IStream> {
 public:
  MemoryStream(std::shared_ptr<StreamBytes> bytes, DWORD mode, std::u16string name);

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override;
  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override;
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
  HRESULT SetSize(ULARGE_INTEGER size) override;
  HRESULT CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override;
  HRESULT Commit(DWORD flags) override;
  HRESULT Revert() override;
  HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lockType) override;
  HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lockType) override;
  HRESULT Stat(STATSTG* stat, DWORD flags) override;
  HRESULT Clone(IStream** clone) override;

 private:
  bool CanRead() const { return (mode_ & 3) != STGM_WRITE; }
  bool CanWrite() const { return (mode_ & 3) != STGM_READ; }

  std::shared_ptr<StreamBytes> bytes_;
  DWORD mode_;
  std::u16string name_;
  std::uint64_t position_ = 0;
};

// A copy of name in task memory for STATSTG (null on failure or for an empty name).
LPOLESTR TaskMemoryCopy(const std::u16string& name);

}  // namespace platform
