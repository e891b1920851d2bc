/*
 * Creates the host's objects through the platform runtime. The registry and connection wrappers
 * each ask for one interface. The message service is made in-process, reset, and handed to the
 * caller.
 */
#include "plugin/CorelinkObjects.h"

#include "host/ClassIds.h"
#include "platform/BstrHolder.h"
#include "platform/ClassRegistry.h"

HRESULT CreateCorelinkObject(HostPluginRegistry** object, REFCLSID clsid, IUnknown* outer, DWORD context) {
  return Orv::Corelink::CoCreateInstance(clsid, outer, context, IID_HostPluginRegistry,
                                         reinterpret_cast<void**>(object));
}

HRESULT CreateCorelinkObject2(HostConnection** object, REFCLSID clsid, IUnknown* outer, DWORD context) {
  return Orv::Corelink::CoCreateInstance(clsid, outer, context, IID_HostConnection, reinterpret_cast<void**>(object));
}

HRESULT CreateMessageService(HostModel** model) {
  if (!model) return E_POINTER;
  *model = nullptr;
  ComPtr<HostModel> created;
  const HRESULT hr = OrvAtlCoCreateInstance(CLSID_HostModel, nullptr, CLSCTX_INPROC_SERVER, created);
  if (FAILED(hr)) return hr;
  if (!created) return E_FAIL;
  // Ownership passes to the caller through Detach, so the caller releases it; *model stays null on
  // every failure path.
  created->Reset();
  *model = created.Detach();
  return S_OK;
}

std::u16string MessageTextOf(HostModel* model, std::u16string_view key) {
  if (!model) return {};
  BstrHolder text;
  // Message number 0. A failed lookup gives an empty text, the same as a null model.
  if (FAILED(model->GetMessageText(0, BstrHolder(key), text.Put()))) return {};
  return text.ToU16String();
}
