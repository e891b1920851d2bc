/*
 * Implements the named-selection link's COM side and its lifetime. The constructor routes each
 * manager event id to a member handler through the event sink and reads the current model's stored
 * selections. FinalConstruct creates and opens the manager, and Advise and Unadvise connect the
 * sink to it or disconnect it. SetCurrentModel, GiveUpSelectionArray, ClearHighlights and
 * ReloadStoredSelections reset the link's state: the model, the kept selection array, the
 * highlighted selections and the stored-selection map. The close and auto-close paths combine
 * these resets. Errors reach the user both in the manager and in the CAD program's message area.
 */
#include "model/CPENSHelper2.h"

#include "creo/Toolkit.h"
#include "host/ClassIds.h"
#include "host/INSManagerEvents.h"
#include "host/IOrvBSTRColl.h"
#include "host/IPmPlugInEvents.h"
#include "model/LinkVisitActions.h"
#include "platform/ClassRegistry.h"
#include "platform/DispInvoke.h"
#include "plugin/CorelinkObjects.h"
#include "plugin/CreoMessage.h"

// Each On call pairs a manager event id with the handler run when that event arrives. The
// selection check goes through CheckSelectionEvent so that it can accept either a by-reference or
// a by-value count.
CPENSHelper2::CPENSHelper2() : m_sink(IID__INSManagerEvents, this, GetUnknown()) {
  m_sink.On(_INSManagerEvents::DispidOnCheckSelection, platform::MakeInvoker<&CPENSHelper2::CheckSelectionEvent>());
  m_sink.On(_INSManagerEvents::DispidOnCreate, platform::MakeInvoker<&CPENSHelper2::OnCreate>());
  m_sink.On(_INSManagerEvents::DispidOnSelect, platform::MakeInvoker<&CPENSHelper2::OnSelect>());
  m_sink.On(_INSManagerEvents::DispidOnReplace, platform::MakeInvoker<&CPENSHelper2::OnReplace>());
  m_sink.On(_INSManagerEvents::DispidOnRename, platform::MakeInvoker<&CPENSHelper2::OnRename>());
  m_sink.On(_INSManagerEvents::DispidOnDelete, platform::MakeInvoker<&CPENSHelper2::OnDelete>());
  m_sink.On(_INSManagerEvents::DispidOnClearHighlight, platform::MakeInvoker<&CPENSHelper2::OnClearHighlight>());
  m_sink.On(_INSManagerEvents::DispidOnClose, platform::MakeInvoker<&CPENSHelper2::OnClose>());
  m_sink.On(_INSManagerEvents::DispidOnFillList, platform::MakeInvoker<&CPENSHelper2::OnFillList>());
  // Offers one connection point, the one for _IPmPlugInEvents.
  m_points.Add(IID__IPmPlugInEvents);

  ProMdl current = nullptr;
  // When the CAD program reports no current model, m_model stays null and no stored selections are
  // read.
  if (ProMdlCurrentGet(&current) == PRO_TK_NO_ERROR) m_model = current;
  ProModelitem item;
  if (m_model && ProMdlToModelitem(m_model, &item) == PRO_TK_NO_ERROR)
    ProParameterVisit(&item, nullptr, StoredSelectionParameterVisitAction, this);
  // The 0/1 result is ignored; each registration is attempted even when an earlier one failed.
  SetAutoCloseNotifications();
  // Records the window the manager opens on, which AutoClose compares later window changes
  // against.
  ProWindowCurrentGet(&m_window);
  CreateMessageService(m_spMessageService.Put());
}

// Highlights are cleared and their selections freed before the notifications are unregistered.
CPENSHelper2::~CPENSHelper2() {
  m_selectionCount = 0;
  ClearHighlights();
  GiveUpSelectionArray();
  UnsetAutoCloseNotifications();
}

// Only the creation's HRESULT is returned. Open(1) runs whenever a manager pointer came back, and
// its result is not checked.
HRESULT CPENSHelper2::FinalConstruct() {
  const HRESULT hr = OrvAtlCoCreateInstance(CLSID_NamedSelectionManager, nullptr, CLSCTX_INPROC_SERVER, m_spManager);
  if (m_spManager) m_spManager->Open(1);
  return hr;
}

HRESULT CPENSHelper2::Advise() {
  if (!m_spManager) return E_POINTER;
  return m_sink.Advise(m_spManager.Get());
}

// Without a manager there is no subscription to end, so the call reports S_OK.
HRESULT CPENSHelper2::Unadvise() { return m_spManager ? m_sink.Unadvise() : S_OK; }

HRESULT CPENSHelper2::EnumConnectionPoints(IEnumConnectionPoints** points) {
  return m_points.EnumConnectionPoints(points);
}

HRESULT CPENSHelper2::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  return m_points.FindConnectionPoint(iid, point);
}

// Interfaces that the base list does not answer are asked of the kept marshaler, which is given
// the link's IUnknown.
HRESULT CPENSHelper2::QueryExtraInterface(REFIID riid, void** ppv) {
  return m_marshaler.Query(GetUnknown(), riid, ppv);
}

// The key's text is looked up in the message service even when there is no manager to show it.
void CPENSHelper2::ReportError(std::u16string_view key) {
  const BstrHolder text(MessageTextOf(m_spMessageService.Get(), key));
  if (m_spManager) m_spManager->ShowMessage(text);
}

void CPENSHelper2::Report(std::u16string_view hostKey, const char* creoKey) {
  ReportError(hostKey);
  ShowCreoMessage(creoKey);
}

void CPENSHelper2::SetBusy(LONG busy) {
  if (m_spManager) m_spManager->SetBusy(busy);
}

// Empties the map first, so any failure below leaves the link with no stored selections.
ProError CPENSHelper2::ReloadStoredSelections(int keepModel) {
  m_storedSelections.clear();
  if (keepModel == 0) {
    ProMdl current = nullptr;
    const ProError status = ProMdlCurrentGet(&current);
    // Never a model the CAD program did not give.
    SetCurrentModel(status == PRO_TK_NO_ERROR ? current : nullptr);
    if (status != PRO_TK_NO_ERROR) return status;
  }
  ProModelitem item;
  // Any non-zero TOOLKIT status from the conversion ends the reload with the map left empty.
  if (const ProError status = ProMdlToModelitem(m_model, &item)) return status;
  // Refills the map through the visit action and passes the link as its data.
  return ProParameterVisit(&item, nullptr, StoredSelectionParameterVisitAction, this);
}

void CPENSHelper2::SetCurrentModel(ProMdl model) {
  // A selection kept for a create belongs to the model it was made in.
  if (model != m_model) GiveUpSelectionArray();
  m_model = model;
}

// The pointer and count are reset whether or not an array was held, so a second call changes
// nothing.
void CPENSHelper2::GiveUpSelectionArray() {
  if (m_selectionArray) ProArrayFree(&m_selectionArray);
  m_selectionArray = nullptr;
  m_selectionCount = 0;
}

void CPENSHelper2::ClearHighlights() {
  for (auto& [selection, unused] : m_highlighted) {
    ProSelectionUnhighlight(selection);
    // Map keys are const, so a copy is freed; clear() then drops every entry at once.
    ProSelection made = selection;
    ProSelectionFree(&made);
  }
  m_highlighted.clear();
}

HRESULT CPENSHelper2::OnClearHighlight() {
  ClearHighlights();
  return S_OK;
}

// AutoClose also calls this, and it ignores the returned value.
HRESULT CPENSHelper2::OnClose() {
  OnClearHighlight();
  // A closed manager's selection is never stored by a later create.
  GiveUpSelectionArray();
  Unadvise();
  return E_NOTIMPL;
}

HRESULT CPENSHelper2::OnFillList() {
  ComPtr<IOrvBSTRColl> names;
  // Fails when there is no manager, when the list cannot be got, or when it comes back null.
  if (!m_spManager || FAILED(m_spManager->GetNameList(names.Put())) || !names) return E_FAIL;
  names->Clear();
  const std::u16string* previous = nullptr;
  // The map is ordered by name: each name once, compared with the one before.
  for (const auto& [name, value] : m_storedSelections) {
    // Stored entries A->v1, A->v2 and B->v3 give the list A, B.
    if (previous && *previous == name) continue;
    names->Add(BstrHolder(name));
    previous = &name;
  }
  return S_OK;
}

HRESULT CPENSHelper2::CheckSelectionEvent(VARIANT* count) {
  // A null VARIANT, a null reference, or any type other than VT_I4 or a VT_I4 reference is a type
  // mismatch.
  if (!count) return DISP_E_TYPEMISMATCH;
  // Passed by reference, OnCheckSelection writes its answer straight into the caller's LONG.
  if (count->vt == (VT_BYREF | VT_I4) && count->plVal) return OnCheckSelection(count->plVal);
  if (count->vt == VT_I4) {
    // Passed by value: read, never written through.
    LONG local = count->lVal;
    return OnCheckSelection(&local);
  }
  return DISP_E_TYPEMISMATCH;
}
