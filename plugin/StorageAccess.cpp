// The host's storages: attaching one for a call, in-memory copies of its
// streams, the "StreamNames" map and the look-up of a part's stream.
#include <cstdint>
#include <limits>

#include "model/ComponentQueue.h"
#include "platform/Stream.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/QXIStream.h"
#include "plugin/ReadBstrFromStream.h"

namespace {

// The fewest bytes one "StreamNames" pair can take: two lengths.
constexpr ULONGLONG kSmallestPairBytes = 8;

// Where the component path of a "StreamNames" key starts: its first "["
// after the first unit (a key that starts with "[" is a path alone).
std::size_t KeyPathStart(std::u16string_view key) { return key.find(u'[', 1); }

// The component path of a key, up to and including the "]" that closes it;
// empty when the key holds none.
std::u16string_view KeyPath(std::u16string_view key) {
  const std::size_t open = KeyPathStart(key);
  if (open == std::u16string_view::npos) return {};
  const std::size_t close = key.find(u']', open);
  if (close == std::u16string_view::npos) return {};
  return key.substr(open, close - open + 1);
}

}  // namespace

HRESULT CQXPlugInObject::AttachStorage(IUnknown* storage) {
  // Never a storage of an earlier call.
  m_spStorage.Reset();
  if (!storage) return S_OK;
  ComPtr<IStorage> attached;
  if (FAILED(storage->QueryInterface(IidOf<IStorage>(), attached.PutVoid())) || !attached) return E_FAIL;
  m_spStorage = std::move(attached);
  return S_OK;
}

HRESULT OpenStreamCopy(IStorage* storage, const OLECHAR* name, IStream** stream) {
  if (!storage || !stream) return E_POINTER;
  *stream = nullptr;
  ComPtr<IStream> source;
  HRESULT hr = storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, source.Put());
  if (FAILED(hr)) return hr;
  ComPtr<IStream> copy;
  hr = OrvCreateStreamOnHGlobal(nullptr, TRUE, copy.Put());
  if (FAILED(hr)) return hr;
  hr = source->CopyTo(copy.Get(), platform::MakeULargeInteger(std::numeric_limits<ULONGLONG>::max()), nullptr,
                      nullptr);
  if (FAILED(hr)) return hr;
  hr = copy->Seek(platform::MakeLargeInteger(0), STREAM_SEEK_SET, nullptr);
  if (FAILED(hr)) return hr;
  *stream = copy.Detach();
  return S_OK;
}

HRESULT CQXPlugInObject::ReadStreamNames() {
  ComPtr<IStream> stream;
  const HRESULT hr = OpenStreamCopy(m_spStorage.Get(), u"StreamNames", stream.Put());
  if (FAILED(hr)) return hr;
  QXIStream reader(stream.Get(), QXIStream::kModeRead);
  std::int32_t lead = 0;
  std::uint32_t count = 0;
  reader.ReadInt32Array(&lead, 1);
  reader.ReadInt32Array(&count, 1);
  // A count the stream cannot hold is cut to what it can.
  const ULONGLONG pairs = std::min<ULONGLONG>(count, reader.BytesLeft() / kSmallestPairBytes);
  for (ULONGLONG i = 0; i < pairs && !reader.Failed(); ++i) {
    BstrHolder key;
    BstrHolder name;
    ReadBstrFromStream(reader, key.Put());
    ReadBstrFromStream(reader, name.Put());
    if (reader.Failed()) break;
    // The first stream named for a key stays.
    m_streamNames.emplace(key.ToU16String(), name.ToU16String());
  }
  IndexStreamPaths();
  return S_OK;
}

void CQXPlugInObject::ClearStreamNames() {
  m_streamPaths.clear();
  m_streamNames.clear();
}

void CQXPlugInObject::IndexStreamPaths() {
  m_streamPaths.clear();
  for (auto key = m_streamNames.cbegin(); key != m_streamNames.cend(); ++key) {
    const std::u16string_view path = KeyPath(key->first);
    if (!path.empty()) m_streamPaths.emplace(std::u16string(path), key);
  }
}

HRESULT CQXPlugInObject::LookUpPartStream(std::u16string_view name, BSTR* streamName, int flag) {
  if (!streamName) return E_POINTER;
  *streamName = nullptr;
  m_bsStoredPartName.Empty();
  if (name == kPlaceholderEntry) return E_INVALIDARG;
  const std::size_t open = name.find(u'[');
  if (flag == 0 && open == std::u16string_view::npos) return E_INVALIDARG;
  const std::u16string_view path = open == std::u16string_view::npos ? std::u16string_view() : name.substr(open);

  auto found = m_streamNames.find(path);
  if (found == m_streamNames.end()) found = m_streamNames.find(name);
  if (found != m_streamNames.end()) return BstrHolder(found->second).CopyTo(streamName);

  // The same component path under another model name. The whole path, its
  // closing bracket included, must agree, so that [3] never finds [31] or
  // [3,5]; a name without a path names no component.
  if (path.empty()) return E_INVALIDARG;
  const auto foundUnder = [&](const std::u16string& key, const std::u16string& stream) {
    m_bsStoredPartName = BstrHolder(std::u16string_view(key).substr(0, KeyPathStart(key)));
    return BstrHolder(stream).CopyTo(streamName);
  };
  // A path closed by its only "]" is one the index holds; any other is
  // compared with the start of every key's path.
  if (path.find(u']') == path.size() - 1) {
    const auto indexed = m_streamPaths.find(std::u16string(path));
    return indexed == m_streamPaths.end() ? E_INVALIDARG : foundUnder(indexed->second->first, indexed->second->second);
  }
  for (const auto& [key, stream] : m_streamNames) {
    const std::size_t keyOpen = KeyPathStart(key);
    if (keyOpen == std::u16string::npos) continue;
    if (std::u16string_view(key).substr(keyOpen).substr(0, path.size()) != path) continue;
    return foundUnder(key, stream);
  }
  return E_INVALIDARG;
}
