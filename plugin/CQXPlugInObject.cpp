/*
 * Construction, teardown and the small interface calls of the plug-in object. Create hands out an
 * object only once its settings object exists. Cancel marks the transfer cancelled and asks the
 * transfer context to abort. DropCollector and EndTransfer release what a transfer held.
 */
#include "plugin/CQXPlugInObject.h"

#include "host/ClassIds.h"
#include "model/ComponentQueue.h"
#include "platform/ClassRegistry.h"
#include "platform/Process.h"
#include "plugin/InterfaceGuard.h"

// The transfer context exists from construction. Once DropCollector deletes it, GetCollector
// returns null and IsCancelled reads false.
CQXPlugInObject::CQXPlugInObject() : m_pCollector(std::make_unique<PartDataCollector>()) {}

CQXPlugInObject::~CQXPlugInObject() { DropCollector(); }

HRESULT CQXPlugInObject::Create(ComPtr<CQXPlugInObject>* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // On any failure *object stays null, and the object made inside is released with its local
  // pointer.
  return GuardInterfaceCall([&] {
    ComPtr<CQXPlugInObject> created = platform::MakeComObject<CQXPlugInObject>();
    if (!created) return E_OUTOFMEMORY;
    const HRESULT hr = created->CreateSettings();
    if (FAILED(hr)) return hr;
    *object = std::move(created);
    return S_OK;
  });
}

HRESULT CQXPlugInObject::CreateSettings() {
  return OrvAtlCoCreateInstance(CLSID_HostSettings, nullptr, CLSCTX_INPROC_SERVER, m_spSettings);
}

HRESULT CQXPlugInObject::IsAlive(LONG* alive) {
  if (!alive) return E_POINTER;
  *alive = 1;
  return S_OK;
}

HRESULT CQXPlugInObject::ProcessId(ULONG* processId) {
  if (!processId) return E_POINTER;
  *processId = GetCurrentProcessId();
  return S_OK;
}

HRESULT CQXPlugInObject::Cancel() {
  return GuardInterfaceCall([&] {
    m_transferCancelled = true;
    if (m_pCollector) m_pCollector->RequestAbort();
    ClearNameQueues();
    return S_OK;
  });
}

HRESULT CQXPlugInObject::EnsureHostModel() {
  // A second call keeps the existing model without resetting it; only a newly made model is reset.
  if (m_pHostModel) return S_OK;
  ComPtr<HostModel> model;
  const HRESULT hr = OrvAtlCoCreateInstance(CLSID_HostModel, nullptr, CLSCTX_INPROC_SERVER, model);
  if (FAILED(hr)) return hr;
  if (!model) return E_FAIL;
  m_pHostModel = std::move(model);
  m_pHostModel->Reset();
  return S_OK;
}

IUnknown* CQXPlugInObject::GetSelectivePartName() const {
  // The caller owns the added reference and must release it; null when no part name is held.
  if (m_spSelectivePartName) m_spSelectivePartName->AddRef();
  return m_spSelectivePartName.Get();
}

BSTR CQXPlugInObject::CopyBstr(const BstrHolder& text) {
  BSTR copy = nullptr;
  text.CopyTo(&copy);
  return copy;
}

void CQXPlugInObject::DropCollector() {
  // Reset runs on the context before the unique_ptr deletes it; later calls return here at once.
  if (!m_pCollector) return;
  m_pCollector->Reset();
  m_pCollector.reset();
}

void CQXPlugInObject::EndTransfer() {
  ClearAssemblyWalk();
  m_spStorage.Reset();
  m_pGeometryTarget.Reset();
  m_pPartTarget.Reset();
  m_pCurrentHostPart.Reset();
  m_pPointTarget.Reset();
  // The material documents went to this transfer's host parts.
  m_materials.clear();
}
