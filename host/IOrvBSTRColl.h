// A collection of BSTRs (part names, selection names, property values);
// indexes start at 1.
#pragma once

#include "platform/Dispatch.h"

struct IOrvBSTRColl : IDispatch {
  virtual HRESULT Count(LONG* count) = 0;  // property get
  virtual HRESULT Item(LONG index, BSTR* item) = 0;  // property get
  virtual HRESULT _NewEnum(IUnknown** enumerator) = 0;  // property get
  virtual HRESULT Add(BSTR item) = 0;
  virtual HRESULT RemoveAt(LONG index) = 0;
  virtual HRESULT Clear() = 0;
  // S_OK and the item's index when found; S_FALSE and 0 when not.
  virtual HRESULT FindItem(BSTR item, LONG* index) = 0;

  static constexpr DISPID DispidCount = 1;
  static constexpr DISPID DispidItem = DISPID_VALUE;
  static constexpr DISPID DispidNewEnum = DISPID_NEWENUM;
  static constexpr DISPID DispidAdd = 2;
  static constexpr DISPID DispidRemoveAt = 3;
  static constexpr DISPID DispidClear = 4;
  static constexpr DISPID DispidFindItem = 5;

 protected:
  ~IOrvBSTRColl() = default;
};
QX_DECLARE_IID(IOrvBSTRColl, 0xD7CEE95A, 0xABA6, 0x41C4, 0xB1, 0xD6, 0xD4, 0xD9, 0x9C, 0xFC, 0xE4, 0xE6);
