// The plug-in interface through which the host drives a transfer. A dual
// interface: its eight members carry dispatch ids 1 to 8; Cancel follows
// them in the table only and has no dispatch id.
#pragma once

#include "host/OutputFileType.h"
#include "platform/Dispatch.h"

struct IPmPlugIn : IDispatch {
  virtual HRESULT Initialize(IUnknown* piOtherPM, IUnknown* piInitStream) = 0;
  virtual HRESULT Terminate() = 0;
  virtual HRESULT GetAssembly(BSTR bsDocName, IUnknown* piInputStream) = 0;
  virtual HRESULT ActiveDocument(BSTR* pbDocName) = 0;  // property get
  virtual HRESULT IsAlive(LONG* alive) = 0;            // property get
  virtual HRESULT SelectiveUpdate(BSTR bsDocName, IUnknown* piPartName, IUnknown* piInputStream) = 0;
  virtual HRESULT ProcessId(ULONG* processId) = 0;     // property get
  virtual HRESULT ConvertAssembly(BSTR bsDocName, eOutputFileType file, BSTR* bsOutputFile) = 0;
  virtual HRESULT Cancel() = 0;

  static constexpr DISPID DispidInitialize = 1;
  static constexpr DISPID DispidTerminate = 2;
  static constexpr DISPID DispidGetAssembly = 3;
  static constexpr DISPID DispidActiveDocument = 4;
  static constexpr DISPID DispidIsAlive = 5;
  static constexpr DISPID DispidSelectiveUpdate = 6;
  static constexpr DISPID DispidProcessId = 7;
  static constexpr DISPID DispidConvertAssembly = 8;

 protected:
  ~IPmPlugIn() = default;
};
QX_DECLARE_IID(IPmPlugIn, 0x6EC751D5, 0x097A, 0x4C5F, 0x80, 0x98, 0xD5, 0x67, 0xBD, 0xB8, 0x30, 0xF6);
