/*
 * Keeps a compound-file tree entirely in memory. Each StorageNode maps case-folded element names
 * to an Element, which holds either shared stream bytes or a shared child node. MemoryStorage
 * objects are views over one node, each with its own access mode and name. Opening an element
 * builds a new view over the same shared node or bytes, so every opening and its creator see the
 * same contents, and changes show at once. Enumeration copies the current element list into an
 * ElementEnumerator, so later changes do not reach an enumerator already made. OrvStgCreateDocfile
 * builds the empty read-write root, and StgCreateDocfile forwards to it.
 */
#include <map>
#include <memory>
#include <vector>

#include "platform/MemoryStream.h"
#include "platform/Storage.h"
#include "platform/TaskMemory.h"

namespace platform {
namespace {

// Element names are compared without regard to the case of letters, as in
// the system's compound files.
struct NameLess {
  // Folds only ASCII a to z, moving each up by 32 to upper case; other characters compare by code
  // unit. So u"Data" and u"DATA" are one key, while non-ASCII letters that differ in case are two.
  static char16_t Fold(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }
  bool operator()(const std::u16string& a, const std::u16string& b) const {
    // Orders by folded code units, and a name that is a prefix of another sorts first: "ab" comes
    // before "AbC". The map derives equality from this ordering, so a second create that differs
    // only in case reaches the same entry.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return Fold(x) < Fold(y); });
  }
};

struct StorageNode;
// The creators here set exactly one of stream and storage. The map key keeps the spelling first
// inserted, while name holds the spelling given at the last create or rename.
struct Element {
  std::u16string name;  // as created
  std::shared_ptr<StreamBytes> stream;
  std::shared_ptr<StorageNode> storage;
};

// Shared by the parent's Element and by every MemoryStorage opened on it, so the subtree lives
// while any of them holds it.
struct StorageNode {
  std::map<std::u16string, Element, NameLess> elements;
  // Reported by Stat and by enumeration; only SetClass changes it.
  CLSID clsid = GUID_NULL;
};

// Looks only at the two access bits: STGM_READ denies writing, while STGM_WRITE and STGM_READWRITE
// allow it.
bool CanWrite(DWORD mode) { return (mode & 3) != STGM_READ; }

// Rejects a null pointer, an empty name, and any name holding a backslash, slash, colon or
// exclamation mark; length is not limited.
HRESULT CheckName(LPCOLESTR name) {
  if (!name) return STG_E_INVALIDPOINTER;
  const std::u16string_view n(name);
  if (n.empty() || n.find_first_of(u"\\/:!") != std::u16string_view::npos) return STG_E_INVALIDNAME;
  return S_OK;
}

// The name copy is in task memory and belongs to the caller. With withName set, a null pwcsName
// means the copy failed. Size is filled only for streams, and class only for storages.
STATSTG StatOf(const Element& e, DWORD mode, bool withName) {
  STATSTG s{};
  if (withName) s.pwcsName = TaskMemoryCopy(e.name);
  s.type = e.stream ? STGTY_STREAM : STGTY_STORAGE;
  if (e.stream) s.cbSize.QuadPart = e.stream->Size();
  if (e.storage) s.clsid = e.storage->clsid;
  s.grfMode = mode;
  return s;
}

// Walks a snapshot of Elements taken at creation; next_ indexes the first one not yet returned.
class ElementEnumerator : public ComObject<ElementEnumerator, IEnumSTATSTG> {
 public:
  explicit ElementEnumerator(std::vector<Element> items) : items_(std::move(items)) {}

  // Fills up to count entries, each with mode 0 and a name, and returns S_FALSE when fewer than
  // count remain. Example: with 3 items, next_ at 1 and count 5, it gives 2 entries and S_FALSE.
  // If a name copy fails, the names already made in this call are freed and fetched stays 0.
  HRESULT Next(ULONG count, STATSTG* out, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    if (!out) return STG_E_INVALIDPOINTER;
    ULONG n = 0;
    for (; n < count && next_ < items_.size(); ++n, ++next_) {
      out[n] = StatOf(items_[next_], 0, true);
      if (!out[n].pwcsName) {
        for (ULONG k = 0; k < n; ++k) TaskMemory::Free(out[k].pwcsName);
        return STG_E_INSUFFICIENTMEMORY;
      }
    }
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  // Skipping more than remain still stops at the end and returns S_FALSE. Example: with 2 left and
  // count 5, it ends at the end with S_FALSE.
  HRESULT Skip(ULONG count) override {
    const std::size_t left = items_.size() - next_;
    next_ += std::min<std::size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }
  // The copy gets its own copy of the snapshot at the same position, so the two advance
  // separately.
  HRESULT Clone(IEnumSTATSTG** clone) override {
    if (!clone) return STG_E_INVALIDPOINTER;
    ComPtr<ElementEnumerator> copy = MakeComObject<ElementEnumerator>(items_);
    if (!copy) return E_OUTOFMEMORY;
    copy->next_ = next_;
    *clone = copy.Detach();
    return S_OK;
  }

 private:
  std::vector<Element> items_;
  std::size_t next_ = 0;
};

// A view over one StorageNode. mode_ limits what this view may change, name_ is what Stat reports,
// and the node is shared with every other view and with the parent's Element.
class MemoryStorage : public ComObject<MemoryStorage, IStorage> {
 public:
  MemoryStorage(std::shared_ptr<StorageNode> node, DWORD mode, std::u16string name)
      : node_(std::move(node)), mode_(mode), name_(std::move(name)) {}

  // Checks come first, then the bytes and stream object are made, and only then is the name linked
  // into the node, so a failed allocation leaves the tree unchanged. With STGM_CREATE, an existing
  // element of that name is replaced, whether stream or storage; streams still open on the old
  // bytes keep them.
  HRESULT CreateStream(LPCOLESTR name, DWORD mode, DWORD, DWORD, IStream** stream) override {
    if (!stream) return STG_E_INVALIDPOINTER;
    *stream = nullptr;
    if (HRESULT hr = CheckCreate(name, mode); FAILED(hr)) return hr;
    auto bytes = std::make_shared<StreamBytes>();
    if (!bytes->Init()) return STG_E_INSUFFICIENTMEMORY;
    ComPtr<MemoryStream> created = MakeComObject<MemoryStream>(bytes, mode, name);
    if (!created) return E_OUTOFMEMORY;
    node_->elements[name] = Element{name, bytes, nullptr};
    *stream = created.Detach();
    return S_OK;
  }

  // Opening for writing needs this view to be writable; the opened stream keeps the mode as given.
  // Several openings share one StreamBytes and see each other's writes. A name that belongs to a
  // storage gives STG_E_FILENOTFOUND.
  HRESULT OpenStream(LPCOLESTR name, void*, DWORD mode, DWORD, IStream** stream) override {
    if (!stream) return STG_E_INVALIDPOINTER;
    *stream = nullptr;
    if (HRESULT hr = CheckName(name); FAILED(hr)) return hr;
    if (CanWrite(mode) && !CanWrite(mode_)) return STG_E_ACCESSDENIED;
    const auto it = node_->elements.find(name);
    if (it == node_->elements.end() || !it->second.stream) return STG_E_FILENOTFOUND;
    ComPtr<MemoryStream> opened = MakeComObject<MemoryStream>(it->second.stream, mode, it->second.name);
    if (!opened) return E_OUTOFMEMORY;
    *stream = opened.Detach();
    return S_OK;
  }

  // Like CreateStream, but the new view and the Element share a fresh empty node. A replaced
  // storage's subtree stays alive for views still open on it.
  HRESULT CreateStorage(LPCOLESTR name, DWORD mode, DWORD, DWORD, IStorage** storage) override {
    if (!storage) return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (HRESULT hr = CheckCreate(name, mode); FAILED(hr)) return hr;
    auto node = std::make_shared<StorageNode>();
    ComPtr<MemoryStorage> created = MakeComObject<MemoryStorage>(node, mode, name);
    if (!created) return E_OUTOFMEMORY;
    node_->elements[name] = Element{name, nullptr, node};
    *storage = created.Detach();
    return S_OK;
  }

  // The returned view carries the requested mode, not this view's, and its name is the stored
  // spelling rather than the one passed in.
  HRESULT OpenStorage(LPCOLESTR name, IStorage*, DWORD mode, SNB, DWORD, IStorage** storage) override {
    if (!storage) return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (HRESULT hr = CheckName(name); FAILED(hr)) return hr;
    if (CanWrite(mode) && !CanWrite(mode_)) return STG_E_ACCESSDENIED;
    const auto it = node_->elements.find(name);
    if (it == node_->elements.end() || !it->second.storage) return STG_E_FILENOTFOUND;
    ComPtr<MemoryStorage> opened = MakeComObject<MemoryStorage>(it->second.storage, mode, it->second.name);
    if (!opened) return E_OUTOFMEMORY;
    *storage = opened.Detach();
    return S_OK;
  }

  // Changes are made at once; there is nothing to commit or revert.
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }

  // Copies each Element in the map's case-folded order, sharing its bytes and node pointers. The
  // enumerator never sees elements added or removed afterwards.
  HRESULT EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** items) override {
    if (!items) return STG_E_INVALIDPOINTER;
    std::vector<Element> list;
    for (const auto& [key, e] : node_->elements) list.push_back(e);
    ComPtr<ElementEnumerator> e = MakeComObject<ElementEnumerator>(std::move(list));
    if (!e) return E_OUTOFMEMORY;
    *items = e.Detach();
    return S_OK;
  }

  // Removing a storage drops only this node's link; views opened on that subtree keep it alive and
  // usable.
  HRESULT DestroyElement(LPCOLESTR name) override {
    if (HRESULT hr = CheckName(name); FAILED(hr)) return hr;
    if (!CanWrite(mode_)) return STG_E_ACCESSDENIED;
    // Open streams keep their bytes; the name is gone.
    return node_->elements.erase(name) ? S_OK : STG_E_FILENOTFOUND;
  }

  // Erases and reinserts so that the map key takes the new spelling. Renaming to the same name in
  // another case finds the same entry as the clash, which is allowed: "data" to "DATA" changes
  // only the spelling.
  HRESULT RenameElement(LPCOLESTR oldName, LPCOLESTR newName) override {
    if (HRESULT hr = CheckName(oldName); FAILED(hr)) return hr;
    if (HRESULT hr = CheckName(newName); FAILED(hr)) return hr;
    if (!CanWrite(mode_)) return STG_E_ACCESSDENIED;
    auto it = node_->elements.find(oldName);
    if (it == node_->elements.end()) return STG_E_FILENOTFOUND;
    const auto clash = node_->elements.find(newName);
    if (clash != node_->elements.end() && clash != it) return STG_E_FILEALREADYEXISTS;
    // Moved out before the erase, because erasing destroys the map's Element.
    Element e = std::move(it->second);
    node_->elements.erase(it);
    e.name = newName;
    node_->elements[newName] = std::move(e);
    return S_OK;
  }

  // Changes the class on the shared node, so every view on it reports the new value at once.
  HRESULT SetClass(REFCLSID clsid) override {
    if (!CanWrite(mode_)) return STG_E_ACCESSDENIED;
    node_->clsid = clsid;
    return S_OK;
  }

  // Only exactly STATFLAG_NONAME leaves the name out, and an unnamed root reports a null name. The
  // time fields stay zero.
  HRESULT Stat(STATSTG* stat, DWORD flags) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    *stat = STATSTG{};
    if (flags != STATFLAG_NONAME && !name_.empty()) {
      stat->pwcsName = TaskMemoryCopy(name_);
      if (!stat->pwcsName) return STG_E_INSUFFICIENTMEMORY;
    }
    stat->type = STGTY_STORAGE;
    stat->grfMode = mode_;
    stat->clsid = node_->clsid;
    return S_OK;
  }

 private:
  // The order of checks decides the error. A bad name fails first, then a read-only requested mode
  // (STG_E_INVALIDFLAG), then a read-only view (STG_E_ACCESSDENIED), then an existing name without
  // STGM_CREATE.
  HRESULT CheckCreate(LPCOLESTR name, DWORD mode) const {
    if (HRESULT hr = CheckName(name); FAILED(hr)) return hr;
    if (!CanWrite(mode)) return STG_E_INVALIDFLAG;
    if (!CanWrite(mode_)) return STG_E_ACCESSDENIED;
    if (node_->elements.count(name) && (mode & STGM_CREATE) == 0) return STG_E_FILEALREADYEXISTS;
    return S_OK;
  }

  std::shared_ptr<StorageNode> node_;
  DWORD mode_;
  std::u16string name_;
};

}  // namespace
}  // namespace platform

// The root's access bits are forced to STGM_READWRITE while other flag bits pass through; for
// example, STGM_READ | STGM_CREATE becomes STGM_READWRITE | STGM_CREATE. A null name becomes an
// empty name, which Stat then leaves out.
HRESULT OrvStgCreateDocfile(LPCOLESTR name, DWORD mode, DWORD, IStorage** storage) {
  if (!storage) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  // A probe of the task allocator, so that creation can fail like any allocation.
  void* probe = platform::TaskMemory::Allocate(0);
  if (!probe) return STG_E_INSUFFICIENTMEMORY;
  platform::TaskMemory::Free(probe);
  auto created = platform::MakeComObject<platform::MemoryStorage>(std::make_shared<platform::StorageNode>(),
                                                                  (mode & ~DWORD{3}) | STGM_READWRITE, name ? name : u"");
  if (!created) return E_OUTOFMEMORY;
  *storage = created.Detach();
  return S_OK;
}

HRESULT StgCreateDocfile(LPCOLESTR name, DWORD mode, DWORD reserved, IStorage** storage) {
  return OrvStgCreateDocfile(name, mode, reserved, storage);
}
