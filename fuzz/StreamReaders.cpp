// libFuzzer target over the binary stream readers. The input is the stream:
// after the reader takes its byte-order mark, each following byte picks an
// operation and the operation reads its own data from the stream, so every
// reader, the id lists and the reference records meet arbitrary bytes. New
// parsers of host streams join as further operations.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/HResultError.h"
#include "platform/Stream.h"
#include "platform/TaskMemory.h"
#include "plugin/GuardedBlock.h"
#include "plugin/OrvGeomReference.h"
#include "plugin/QXIStream.h"
#include "plugin/QXIdList.h"
#include "plugin/ReadBstrFromStream.h"

namespace {

struct FuzzState {
  ComPtr<IStream> stream;
  std::unique_ptr<QXIStream> reader;
  QXIdList list;

  // A count as a caller with a fixed buffer would pass it.
  ULONG SmallCount() {
    std::uint8_t n = 0;
    reader->ReadBytes(&n, 1);
    return n % 17;
  }
};

template <class T, HRESULT (QXStream::*Read)(T*, ULONG)>
void ReadArray(FuzzState& s) {
  std::vector<T> values(s.SmallCount());
  (s.reader.get()->*Read)(values.data(), static_cast<ULONG>(values.size()));
}

void ReadGeomRefs(FuzzState& s) {
  std::vector<OrvGeomReference> records(s.SmallCount());
  s.reader->ReadGeomRefArray(records.data(), static_cast<ULONG>(records.size()));
  for (std::size_t i = 1; i < records.size(); ++i) records[i] = records[i - 1];
}

void ReadTopoIds(FuzzState& s) {
  std::vector<QXTopoId> records(s.SmallCount());
  s.reader->ReadTopoIdArray(records.data(), static_cast<ULONG>(records.size()));
}

void ReadIdList(FuzzState& s) {
  s.reader->ReadList(s.list);
  const LONG count = s.list.GetCount();
  if (count > 0) s.list.AddUnique(s.list.At(count - 1) + 1);
  s.list.Sort();
  s.list.At(-1) = 0;
}

void ReadText(FuzzState& s) {
  char* text = nullptr;
  s.reader->ReadString(&text);
  GuardedFree(text);
}

void ReadBytes(FuzzState& s) {
  std::uint8_t buffer[16];
  s.reader->ReadBytes(buffer, s.SmallCount() % sizeof buffer);
}

void ReadWideText(FuzzState& s) {
  BSTR text = nullptr;
  ReadBstrFromStream(*s.reader, &text);
  SysFreeString(text);
}

void ReadRecord(FuzzState& s) {
  QXTopoId record{};
  s.reader->ReadInt32Record(record);
}

// A second reader in the middle of the stream probes for a mark there.
void AttachReader(FuzzState& s) {
  s.reader = std::make_unique<QXIStream>(s.stream.Get(), QXIStream::kModeRead);
}

// The next allocation fails, to walk the out-of-memory paths.
void FailNextAllocation(FuzzState&) { platform::TaskMemory::FailAllocation(1); }

using Operation = void (*)(FuzzState&);
constexpr Operation kOperations[] = {
    ReadArray<std::int64_t, &QXStream::ReadInt64Array>,
    ReadGeomRefs,
    ReadTopoIds,
    ReadArray<QXInt2, &QXStream::ReadInt2Array>,
    ReadArray<QXDouble2, &QXStream::ReadDouble2Array>,
    ReadArray<QXInt3, &QXStream::ReadInt3Array>,
    ReadArray<QXDouble3, &QXStream::ReadDouble3Array>,
    ReadIdList,
    ReadArray<float, &QXStream::ReadFloatArray>,
    ReadArray<double, &QXStream::ReadDoubleArray>,
    ReadArray<std::int32_t, &QXStream::ReadInt32Array>,
    ReadArray<std::uint32_t, &QXStream::ReadInt32Array>,
    ReadArray<std::int16_t, &QXStream::ReadInt16Array>,
    ReadArray<OLECHAR, &QXStream::ReadInt16Array>,
    ReadText,
    ReadBytes,
    ReadWideText,
    ReadRecord,
    AttachReader,
    FailNextAllocation,
};

void Run(std::span<const std::uint8_t> input) {
  FuzzState s;
  if (FAILED(platform::CreateMemoryStream(input, s.stream.Put())) || !s.stream) return;
  AttachReader(s);
  for (;;) {
    std::uint8_t op = 0;
    s.reader->ReadBytes(&op, 1);
    if (s.reader->Failed()) break;
    try {
      kOperations[op % std::size(kOperations)](s);
    } catch (const platform::HResultError&) {
      // Raised by the wide-text reader when memory runs out; callers catch it
      // at their interface.
    }
    if (s.reader->Failed()) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto mark = platform::TaskMemory::Mark();
  Run({data, size});
  platform::TaskMemory::ClearFailure();
  // Everything the readers allocated is freed again.
  if (platform::TaskMemory::LiveBlocksSince(mark) != 0) __builtin_trap();
  return 0;
}
