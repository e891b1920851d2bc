// A plug-in that answers ActiveDocument with a given name (or a failure), to
// drive the commands that ask the registered plug-in for the active model.
#pragma once

#include <string>

#include "host/IPmPlugIn.h"
#include "platform/ComObject.h"

// Test COM object where only ActiveDocument does work; all the other methods shown answer
// E_NOTIMPL.
class FakePlugIn : public platform::ComObject<FakePlugIn, IPmPlugIn> {
 public:
  // The result defaults to S_OK; a failing result makes ActiveDocument hand out no name.
  explicit FakePlugIn(std::u16string document, HRESULT result = S_OK)
      : document_(std::move(document)), result_(result) {}

  HRESULT ActiveDocument(BSTR* name) override;

  // Dispatch and life-cycle calls all fail with E_NOTIMPL, so any caller reaching them sees a
  // failure.
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
  HRESULT Initialize(IUnknown*, IUnknown*) override { return E_NOTIMPL; }
  HRESULT Terminate() override { return E_NOTIMPL; }
  HRESULT GetAssembly(BSTR, IUnknown*) override { return E_NOTIMPL; }
  HRESULT IsAlive(LONG*) override { return E_NOTIMPL; }
  HRESULT SelectiveUpdate(BSTR, IUnknown*, IUnknown*) override { return E_NOTIMPL; }
  HRESULT ProcessId(ULONG*) override { return E_NOTIMPL; }
  HRESULT ConvertAssembly(BSTR, eOutputFileType, BSTR*) override { return E_NOTIMPL; }
  HRESULT Cancel() override { return E_NOTIMPL; }

 private:
  // Copied with its length, so the BSTR holds exactly these characters.
  std::u16string document_;
  // Returned unchanged, and decides whether a name is handed out.
  HRESULT result_;
};
