// The road of one transfer: GetAssembly and its variants, the model and the
// storage of the transfer, the part or assembly transfer, and the output file.
#include "model/ComponentQueue.h"
#include "platform/Environment.h"
#include "platform/Process.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/InterfaceGuard.h"
#include "plugin/MessageKeys.h"

namespace {

// A developer switch: transfer the model shown in the CAD program whatever
// document the host names.
constexpr std::u16string_view kUseActiveModel = u"USE_ACTIVE_PROI_MODEL";

}  // namespace

HRESULT CQXPlugInObject::GetAssembly(BSTR bsDocName, IUnknown* piInputStream) {
  bool optionSaved = false;
  try {
    m_transferFlag = 0;
    // A cancel lasts for its transfer; a new transfer starts without one.
    m_transferCancelled = false;
    if (!m_pCollector) m_pCollector = std::make_unique<PartDataCollector>();
    m_pCollector->ClearAbort();
    m_basePercent = 0;
    m_pLogger = std::make_unique<DebugLogger>(DebugLogPath(u"CreoPlugInDbg_GetAssembly"));
    m_pLogger->WriteLine(u"GetAssembly");
    m_pLogger->Write(u"Doc Name: ");
    m_pLogger->WriteLine(platform::BstrView(bsDocName));
    if (m_analysis2D == 1) m_mixedBodyChoice = 2;
    m_noValidBody = 1;
    SaveRegenFailureHandling();
    optionSaved = true;
    if (m_killProcessAtEnd != 0) SetTrailDirToTemp();
    const HRESULT hr = GetAssemblyBody(bsDocName, piInputStream);
    RestoreRegenFailureHandling();
    return hr;
  } catch (...) {
    // The user's session must not keep the transfer's option, nor the host
    // model the failed transfer's parts. Each step on its own: memory may
    // still be short, and a report that fails must not keep the host model
    // from its reset.
    const auto tryStep = [](auto&& step) {
      try {
        step();
      } catch (...) {
      }
    };
    if (optionSaved) tryStep([&] { RestoreRegenFailureHandling(); });
    tryStep([&] { EndTransfer(); });
    tryStep([&] { DropCollector(); });
    tryStep([&] { ReportError(keys::kException); });
    tryStep([&] {
      if (m_pHostModel) m_pHostModel->Reset();
    });
    return DISP_E_EXCEPTION;
  }
}

HRESULT CQXPlugInObject::GetAssemblyBody(BSTR bsDocName, IUnknown* piInputStream) {
  struct TransferEnd {
    CQXPlugInObject* self;
    ~TransferEnd() { self->EndTransfer(); }
  } transferEnd{this};

  const HRESULT hr = TransferDocument(bsDocName, piInputStream);
  if (FAILED(hr)) {
    // What a failed transfer made must never reach the next output file.
    if (m_pHostModel) m_pHostModel->Reset();
    return hr;
  }
  SetPhaseFromKey(keys::kTransfer);
  SendProgressNow(95, 0);
  // A cancel that came after the last body, up to this last event, still
  // ends the transfer as a cancel: nothing is saved.
  if (m_transferCancelled) {
    m_pHostModel->Reset();
    return E_ABORT;
  }
  const HRESULT saved = m_bsOutputFile.Length() != 0 ? m_pHostModel->SaveToFile(m_bsOutputFile, 0, 1) : E_INVALIDARG;
  m_pHostModel->Reset();
  if (FAILED(saved)) return saved;
  SetPhaseFromKey(keys::kTransferComplete);
  SendProgressNow(100, 100);
  return saved;
}

HRESULT CQXPlugInObject::TransferDocument(BSTR bsDocName, IUnknown* piInputStream) {
  if (!m_pHostModel) return E_UNEXPECTED;
  // Only the selections stored in the model opened now are this transfer's:
  // none of an earlier model, none twice after opening the same one again.
  m_namedSelections.clear();
  if (!platform::GetEnv(kUseActiveModel) && bsDocName) {
    const HRESULT hr = OpenNamedModel(platform::BstrView(bsDocName));
    if (FAILED(hr)) {
      ReportError(keys::kActiveDocument);
      return hr;
    }
  } else if (ProMdlCurrentGet(&m_currentModel) != PRO_TK_NO_ERROR) {
    ReportError(keys::kNoModel);
    return E_FAIL;
  }

  HRESULT hr = AttachStorage(piInputStream);
  if (FAILED(hr)) {
    ReportError(keys::kNoStorage);
    return hr;
  }
  if (m_spHostConnection) m_spHostConnection->OnTransferBegin(bsDocName, GetCurrentProcessId());
  hr = ProcessModel();
  if (m_spHostConnection) {
    const HRESULT ended = m_spHostConnection->OnTransferEnd(GetCurrentProcessId());
    if (SUCCEEDED(hr)) hr = ended;
  }
  m_spStorage.Reset();
  // A cancel ends the transfer as a cancel, never as another failure.
  if (hr == E_ABORT || m_transferCancelled) return E_ABORT;
  if (m_noValidBody) {
    ReportError(keys::kNoValidBody);
    hr = E_FAIL;
  }
  return hr;
}

HRESULT CQXPlugInObject::ProcessModel() {
  if (m_bsDocName.Length() == 0) BuildActiveDocName(m_bsDocName.Put());
  int type = 0;
  const ProError status = ProMdlTypeGet(m_currentModel, &type);
  if (!m_pCollector) m_pCollector = std::make_unique<PartDataCollector>();
  m_rootModel = m_currentModel;
  SetVisitModel(m_currentModel);
  // Stream names mean something only inside the storage they came from: an
  // earlier transfer's would find streams this storage does not hold.
  ClearStreamNames();
  if (m_spStorage) ReadStreamNames();

  if (status == PRO_TK_NO_ERROR && type == PRO_MDL_PART) {
    m_partsTotal = 1;
    m_partsDone = 0;
    return ProcessPart();
  }
  if (status == PRO_TK_NO_ERROR && type == PRO_MDL_ASSEMBLY) {
    m_refreshFlag = 0;
    // Entries left by an earlier walk would be taken for this one's.
    ClearNameQueues();
    CountComponents();
    m_partsTotal = static_cast<unsigned int>(ComponentQueue().Size());
    m_partsDone = 0;
    return ProcessAssembly();
  }
  ReportError(keys::kUnknownEntity);
  return E_FAIL;
}

HRESULT CQXPlugInObject::SelectiveUpdate(BSTR bsDocName, IUnknown* piPartName, IUnknown* piInputStream) {
  m_selectiveUpdate = 1;
  m_spSelectivePartName = piPartName;
  return GetAssembly(bsDocName, piInputStream);
}

HRESULT CQXPlugInObject::ConvertAssembly(BSTR bsDocName, eOutputFileType file, BSTR* bsOutputFile) {
  if (!bsOutputFile) return E_POINTER;
  *bsOutputFile = nullptr;
  if (m_bsOutputFile.Length() == 0) return E_UNEXPECTED;
  const HRESULT hr = GetAssembly(bsDocName, nullptr);
  if (FAILED(hr)) return hr;
  return GuardInterfaceCall([&] {
    const HRESULT copied = m_bsOutputFile.CopyTo(bsOutputFile);
    if (FAILED(copied)) return copied;
    return file == kOutputFileType_Default || file == kOutputFileType_GXDF ? S_OK : S_FALSE;
  });
}
