/*
 * Holds stream contents in a task-memory block owned by StreamBytes, and reads and writes them
 * through MemoryStream views, each with its own position and access mode. Views made by Clone, by
 * the storage's opens, or by its creators share one StreamBytes through shared_ptr. A write
 * through one view is therefore seen by all, and the block is freed when the last holder goes.
 * CreateMemoryStream builds a standalone read-write stream from given bytes. CreateStreamOnHGlobal
 * accepts only a null handle, and ReadAllBytes rewinds a stream and drains it.
 */
#include "platform/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/TaskMemory.h"

namespace platform {

StreamBytes::~StreamBytes() { TaskMemory::Free(data_); }

// Allocates a zero-size block so that Data is non-null before the first write; a second call keeps
// the existing block.
bool StreamBytes::Init() {
  if (data_) return true;
  data_ = static_cast<std::uint8_t*>(TaskMemory::Allocate(0));
  return data_ != nullptr;
}

// Grows capacity to the largest of the request, twice the old capacity, and 256, so small writes
// rarely reallocate; from capacity 256, a size of 300 gives 512. Sizes above half of size_t's
// range are refused before any change. Shrinking keeps the capacity and lowers only size_. Bytes
// exposed again by growth are zeroed, including bytes left over from an earlier, larger size.
bool StreamBytes::Resize(std::uint64_t size) {
  if (size > capacity_) {
    if (size > std::numeric_limits<std::size_t>::max() / 2) return false;
    const std::uint64_t capacity = std::max<std::uint64_t>({size, capacity_ * 2, 256});
    auto* grown = static_cast<std::uint8_t*>(TaskMemory::Reallocate(data_, static_cast<std::size_t>(capacity)));
    if (!grown) return false;
    data_ = grown;
    capacity_ = capacity;
  }
  if (size > size_) std::memset(data_ + size_, 0, static_cast<std::size_t>(size - size_));
  size_ = size;
  return true;
}

MemoryStream::MemoryStream(std::shared_ptr<StreamBytes> bytes, DWORD mode, std::u16string name)
    : bytes_(std::move(bytes)), mode_(mode), name_(std::move(name)) {}

// Reads from position_ up to the end. A position past the end reads 0 bytes and still returns
// S_OK, and the position advances by what was copied.
HRESULT MemoryStream::Read(void* buffer, ULONG size, ULONG* read) {
  if (read) *read = 0;
  if (!buffer && size) return STG_E_INVALIDPOINTER;
  if (!CanRead()) return STG_E_ACCESSDENIED;
  const std::uint64_t available = position_ < bytes_->Size() ? bytes_->Size() - position_ : 0;
  const auto n = static_cast<ULONG>(std::min<std::uint64_t>(size, available));
  if (n) std::memcpy(buffer, bytes_->Data() + position_, n);
  position_ += n;
  if (read) *read = n;
  return S_OK;
}

// Writing past the end first grows the shared bytes, zero-filling any gap. Example: at position 10
// on 4 bytes, writing 2 gives size 12 with bytes 4 to 9 zero. If growth fails, size, data and
// position stay as they were.
HRESULT MemoryStream::Write(const void* buffer, ULONG size, ULONG* written) {
  if (written) *written = 0;
  if (!buffer && size) return STG_E_INVALIDPOINTER;
  if (!CanWrite()) return STG_E_ACCESSDENIED;
  if (size == 0) return S_OK;
  const std::uint64_t end = position_ + size;
  if (end > bytes_->Size() && !bytes_->Resize(end)) return STG_E_MEDIUMFULL;
  std::memcpy(bytes_->Data() + position_, buffer, size);
  position_ = end;
  if (written) *written = size;
  return S_OK;
}

// Allows positions past the end, where the next write fills the gap. It refuses negative results,
// overflow from a positive move, and unknown origins, leaving position_ unchanged on error.
HRESULT MemoryStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
  std::int64_t base;
  switch (origin) {
    case STREAM_SEEK_SET: base = 0; break;
    case STREAM_SEEK_CUR: base = static_cast<std::int64_t>(position_); break;
    case STREAM_SEEK_END: base = static_cast<std::int64_t>(bytes_->Size()); break;
    default: return STG_E_INVALIDFUNCTION;
  }
  const std::int64_t target = base + move.QuadPart;
  if (target < 0 || (move.QuadPart > 0 && target < base)) return STG_E_INVALIDFUNCTION;
  position_ = static_cast<std::uint64_t>(target);
  if (newPosition) newPosition->QuadPart = position_;
  return S_OK;
}

// Changes the shared size without moving position_, so this or other views may end up past the
// end, where Read gives 0 bytes.
HRESULT MemoryStream::SetSize(ULARGE_INTEGER size) {
  if (!CanWrite()) return STG_E_ACCESSDENIED;
  return bytes_->Resize(size.QuadPart) ? S_OK : STG_E_MEDIUMFULL;
}

// Copies at most size bytes from position_, clamped to what remains, in chunks of up to 1 MiB.
// position_ advances past each chunk before it is written, so after a failed Write, read counts
// the whole chunk while written counts only what the target took.
HRESULT MemoryStream::CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read, ULARGE_INTEGER* written) {
  if (read) read->QuadPart = 0;
  if (written) written->QuadPart = 0;
  if (!target) return STG_E_INVALIDPOINTER;
  if (!CanRead()) return STG_E_ACCESSDENIED;
  const std::uint64_t available = position_ < bytes_->Size() ? bytes_->Size() - position_ : 0;
  std::uint64_t left = std::min(size.QuadPart, available);
  // Copied through a buffer, so a copy into this very stream reads what was there before.
  std::vector<std::uint8_t> chunk;
  std::uint64_t copied = 0, delivered = 0;
  while (left > 0) {
    const auto n = static_cast<ULONG>(std::min<std::uint64_t>(left, 1u << 20));
    chunk.assign(bytes_->Data() + position_, bytes_->Data() + position_ + n);
    position_ += n;
    copied += n;
    left -= n;
    ULONG put = 0;
    const HRESULT hr = target->Write(chunk.data(), n, &put);
    delivered += put;
    if (FAILED(hr)) {
      if (read) read->QuadPart = copied;
      if (written) written->QuadPart = delivered;
      return hr;
    }
  }
  if (read) read->QuadPart = copied;
  if (written) written->QuadPart = delivered;
  return S_OK;
}

HRESULT MemoryStream::Commit(DWORD) { return S_OK; }
HRESULT MemoryStream::Revert() { return S_OK; }
// Every lock or unlock request returns STG_E_INVALIDFUNCTION.
HRESULT MemoryStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }
HRESULT MemoryStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

// Only exactly STATFLAG_NONAME leaves the name out. The size is the shared size, whatever this
// view's position.
HRESULT MemoryStream::Stat(STATSTG* stat, DWORD flags) {
  if (!stat) return STG_E_INVALIDPOINTER;
  *stat = STATSTG{};
  if (flags != STATFLAG_NONAME && !name_.empty()) {
    stat->pwcsName = TaskMemoryCopy(name_);
    if (!stat->pwcsName) return STG_E_INSUFFICIENTMEMORY;
  }
  stat->type = STGTY_STREAM;
  stat->cbSize.QuadPart = bytes_->Size();
  stat->grfMode = mode_;
  return S_OK;
}

// The clone shares the bytes and starts at the same position; after that, the two positions move
// independently.
HRESULT MemoryStream::Clone(IStream** clone) {
  if (!clone) return STG_E_INVALIDPOINTER;
  ComPtr<MemoryStream> copy = MakeComObject<MemoryStream>(bytes_, mode_, name_);
  if (!copy) return E_OUTOFMEMORY;
  copy->position_ = position_;
  *clone = copy.Detach();
  return S_OK;
}

// Allocates the characters plus a terminator, so 4 characters take 10 bytes; the caller frees the
// copy with TaskMemory::Free.
LPOLESTR TaskMemoryCopy(const std::u16string& name) {
  auto* copy = static_cast<LPOLESTR>(TaskMemory::Allocate((name.size() + 1) * sizeof(OLECHAR)));
  if (!copy) return nullptr;
  std::char_traits<char16_t>::copy(copy, name.data(), name.size());
  copy[name.size()] = u'\0';
  return copy;
}

// Copies the given bytes into fresh StreamBytes. The new stream is read-write, unnamed and
// positioned at 0.
HRESULT CreateMemoryStream(std::span<const std::uint8_t> bytes, IStream** stream) {
  if (!stream) return E_POINTER;
  *stream = nullptr;
  auto data = std::make_shared<StreamBytes>();
  if (!data->Init() || !data->Resize(bytes.size())) return E_OUTOFMEMORY;
  if (!bytes.empty()) std::memcpy(data->Data(), bytes.data(), bytes.size());
  ComPtr<MemoryStream> created = MakeComObject<MemoryStream>(std::move(data), STGM_READWRITE, u"");
  if (!created) return E_OUTOFMEMORY;
  *stream = created.Detach();
  return S_OK;
}

// Rewinds first, so the result is the whole stream whatever the current position. It stops at the
// first failed or zero-byte read, leaving the stream at its end. A null stream or a failing Seek
// gives an empty vector.
std::vector<std::uint8_t> ReadAllBytes(IStream* stream) {
  std::vector<std::uint8_t> out;
  if (!stream || FAILED(stream->Seek(MakeLargeInteger(0), STREAM_SEEK_SET, nullptr))) return out;
  std::uint8_t chunk[4096];
  ULONG got = 0;
  while (SUCCEEDED(stream->Read(chunk, sizeof chunk, &got)) && got > 0) out.insert(out.end(), chunk, chunk + got);
  return out;
}

}  // namespace platform

// Only a null handle is accepted, giving an empty stream; the delete flag is ignored.
HRESULT OrvCreateStreamOnHGlobal(HGLOBAL memory, BOOL, IStream** stream) {
  if (!stream) return E_INVALIDARG;
  *stream = nullptr;
  if (memory) return E_INVALIDARG;
  return platform::CreateMemoryStream({}, stream);
}

HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, IStream** stream) {
  return OrvCreateStreamOnHGlobal(memory, deleteOnRelease, stream);
}
