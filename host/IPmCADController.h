// The controller interface of a plug-in object created in the host's own
// process: it starts the CAD program for the host. Not described by the type
// library.
#pragma once

#include "platform/Dispatch.h"

struct IPmCADController : IDispatch {
  virtual HRESULT LaunchCAD(LONG unused) = 0;
  virtual HRESULT CADControllerNoOp() = 0;
  virtual HRESULT CADControllerQuery(LONG* value) = 0;
  virtual HRESULT LaunchCADWithFile(BSTR document, LONG unused) = 0;
  virtual HRESULT CADControllerNotImpl(LONG unused) = 0;

 protected:
  ~IPmCADController() = default;
};
QX_DECLARE_IID(IPmCADController, 0xF26603C1, 0x9134, 0x45CC, 0xB6, 0xD8, 0x8B, 0x74, 0x1B, 0x25, 0x10, 0x78);
