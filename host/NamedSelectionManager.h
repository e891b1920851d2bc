// The host's named-selection manager: a window of its own in which the user
// edits named selections. Its events arrive through _INSManagerEvents.
#pragma once

#include "platform/Unknown.h"

struct IOrvBSTRColl;

struct NamedSelectionManager : IUnknown {
  virtual HRESULT Show(LONG mode) = 0;
  virtual HRESULT Close() = 0;
  virtual HRESULT Open(LONG mode) = 0;
  virtual HRESULT SetBusy(LONG busy) = 0;
  // The list of selection names the manager shows.
  virtual HRESULT GetNameList(IOrvBSTRColl** names) = 0;
  virtual HRESULT ShowMessage(BSTR text) = 0;

 protected:
  ~NamedSelectionManager() = default;
};
QX_DECLARE_IID(NamedSelectionManager, 0x69001CDA, 0x1B86, 0x4074, 0xBB, 0x61, 0xF0, 0xDE, 0x92, 0xC1, 0xEF, 0xED);
