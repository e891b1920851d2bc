/*
 * Keeps the collection's texts in items_ and serves them through the IOrvBSTRColl dispatch table.
 * Each method body runs through Run under the host method's name. Indexes are 1-based, and
 * Describe hands the host a copy of the texts as a Texts value.
 */
#include "sim/host/RecordingBstrCollection.h"

#include <algorithm>

#include "host/TypeLibraryDescription.h"
#include "sim/host/HostValues.h"

namespace simhost {

const platform::DispatchHelper& RecordingBstrCollection::DispatchTable() const {
  // Function-local statics are built on the first call and shared by every instance.
  static const platform::InterfaceEntry entry = OrvBSTRCollDescription();
  static const platform::DispatchHelper helper(entry);
  return helper;
}

HRESULT RecordingBstrCollection::Count(LONG* count) {
  if (!count) return E_POINTER;
  return Run("IOrvBSTRColl::Count", [&] {
    *count = static_cast<LONG>(items_.size());
    return S_OK;
  });
}

HRESULT RecordingBstrCollection::Item(LONG index, BSTR* item) {
  // Cleared before Run, so the caller finds null unless ReturnText sets it.
  if (!item) return E_POINTER;
  *item = nullptr;
  return Run("IOrvBSTRColl::Item", [&] {
    // With three items, 1 to 3 are valid; 0 and 4 give E_INVALIDARG.
    if (index < 1 || index > static_cast<LONG>(items_.size())) return E_INVALIDARG;
    return ReturnText(items_[index - 1], item);
  });
}

HRESULT RecordingBstrCollection::_NewEnum(IUnknown** enumerator) {
  if (!enumerator) return E_POINTER;
  *enumerator = nullptr;
  return Run("IOrvBSTRColl::_NewEnum", [] { return E_NOTIMPL; });
}

HRESULT RecordingBstrCollection::Add(BSTR item) {
  return Run("IOrvBSTRColl::Add", [&] {
    // Duplicates are kept; FindItem reports the first of them.
    items_.push_back(TextOf(item));
    return S_OK;
  });
}

HRESULT RecordingBstrCollection::RemoveAt(LONG index) {
  return Run("IOrvBSTRColl::RemoveAt", [&] {
    if (index < 1 || index > static_cast<LONG>(items_.size())) return E_INVALIDARG;
    items_.erase(items_.begin() + (index - 1));
    return S_OK;
  });
}

HRESULT RecordingBstrCollection::Clear() {
  return Run("IOrvBSTRColl::Clear", [&] {
    items_.clear();
    return S_OK;
  });
}

HRESULT RecordingBstrCollection::FindItem(BSTR item, LONG* index) {
  if (!index) return E_POINTER;
  *index = 0;
  return Run("IOrvBSTRColl::FindItem", [&] {
    const auto found = std::find(items_.begin(), items_.end(), TextOf(item));
    // An absent text gives S_FALSE with index 0; otherwise the index is the 1-based position of
    // the first equal text, e.g. 2 for the second item.
    if (found == items_.end()) return S_FALSE;
    *index = static_cast<LONG>(found - items_.begin()) + 1;
    return S_OK;
  });
}

void RecordingBstrCollection::Describe(Value& value) {
  value.type = Value::Type::Texts;
  value.texts = items_;
}

}  // namespace simhost
