// The link to the host: registration of the plug-in and the events of a
// transfer (progress, warnings, errors, begin and end).
#pragma once

#include "platform/Unknown.h"

struct IPmPlugIn;

struct HostConnection : IUnknown {
  virtual HRESULT Connect(IPmPlugIn* plugIn, BSTR name) = 0;
  virtual HRESULT Disconnect() = 0;
  virtual HRESULT OnError(BSTR text) = 0;
  virtual HRESULT OnWarning(BSTR text) = 0;
  virtual HRESULT OnProgress(ULONG total, ULONG phase, BSTR text) = 0;
  // The document name may be null.
  virtual HRESULT OnTransferBegin(BSTR document, ULONG processId) = 0;
  virtual HRESULT OnTransferEnd(ULONG processId) = 0;

 protected:
  ~HostConnection() = default;
};
QX_DECLARE_IID(HostConnection, 0x79622CC6, 0x1338, 0x4B41, 0x87, 0x86, 0xDD, 0xC0, 0xAA, 0x12, 0x7B, 0x08);
