#include "sim/host/RecordingBstrCollection.h"

#include <algorithm>

#include "platform/DispInvoke.h"
#include "sim/host/HostValues.h"

namespace simhost {

const platform::DispatchHelper& RecordingBstrCollection::DispatchTable() const {
  using platform::MakeInvoker;
  static const platform::InterfaceEntry entry{
      IID_IOrvBSTRColl,
      u"IOrvBSTRColl",
      {
          {u"Count", IOrvBSTRColl::DispidCount, INVOKE_PROPERTYGET, {}, VT_I4, MakeInvoker<&IOrvBSTRColl::Count>()},
          {u"Item", IOrvBSTRColl::DispidItem, INVOKE_PROPERTYGET, {VT_I4}, VT_BSTR,
           MakeInvoker<&IOrvBSTRColl::Item>()},
          {u"_NewEnum", IOrvBSTRColl::DispidNewEnum, INVOKE_PROPERTYGET, {}, VT_UNKNOWN,
           MakeInvoker<&IOrvBSTRColl::_NewEnum>()},
          {u"Add", IOrvBSTRColl::DispidAdd, INVOKE_FUNC, {VT_BSTR}, VT_EMPTY, MakeInvoker<&IOrvBSTRColl::Add>()},
          {u"RemoveAt", IOrvBSTRColl::DispidRemoveAt, INVOKE_FUNC, {VT_I4}, VT_EMPTY,
           MakeInvoker<&IOrvBSTRColl::RemoveAt>()},
          {u"Clear", IOrvBSTRColl::DispidClear, INVOKE_FUNC, {}, VT_EMPTY, MakeInvoker<&IOrvBSTRColl::Clear>()},
          {u"FindItem", IOrvBSTRColl::DispidFindItem, INVOKE_FUNC, {VT_BSTR}, VT_I4,
           MakeInvoker<&IOrvBSTRColl::FindItem>()},
      }};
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
  if (!item) return E_POINTER;
  *item = nullptr;
  return Run("IOrvBSTRColl::Item", [&] {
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
