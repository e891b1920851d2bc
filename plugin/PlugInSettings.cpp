// Initialize and Terminate: the host's settings copied into the record, the
// key filters built from them, and the session emptied again.
#include <cstdint>

#include "model/ComponentQueue.h"
#include "platform/HResultError.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/InterfaceGuard.h"
#include "plugin/MessageKeys.h"
#include "plugin/QXIStream.h"
#include "plugin/ReadBstrFromStream.h"

namespace {

// The oldest "Initialize2" version the module understands.
constexpr std::uint32_t kOldestSettingsVersion = 4;

// Stored named selections are model parameters the host must never receive.
constexpr std::u16string_view kParameterExclusions = u";-KVAC;-KVNS;";

// A getter's value; 0 when the getter fails to deliver one.
template <class Getter>
int ReadInt(HostSettings& settings, Getter getter) {
  LONG value = 0;
  (settings.*getter)(&value);
  return value;
}

// A key list as a new filter; an empty list when the getter delivers none.
template <class Getter>
std::unique_ptr<KeyFilter> ReadFilter(HostSettings& settings, Getter getter, std::u16string_view suffix = {}) {
  BstrHolder keys;
  (settings.*getter)(keys.Put());
  if (!suffix.empty() && FAILED(keys.Append(suffix))) throw platform::HResultError(E_OUTOFMEMORY);
  return std::make_unique<KeyFilter>(keys.Detach());
}

}  // namespace

HRESULT CQXPlugInObject::Initialize(IUnknown* piOtherPM, IUnknown* piInitStream) {
  return GuardInterfaceCall([&]() -> HRESULT {
    ClearNameQueues();
    m_bsDocName.Empty();
    m_unitSystemIndex = -1;

    HRESULT hr = EnsureHostModel();
    if (FAILED(hr)) return hr;
    m_spOtherPM = piOtherPM;
    hr = AttachStorage(piInitStream);
    if (FAILED(hr)) return hr;

    SetPhaseFromKey(keys::kInit);
    m_basePercent = 0;
    SendProgressNow(0, 0);

    ComPtr<IStream> stream;
    hr = OpenStreamCopy(m_spStorage.Get(), u"Initialize2", stream.Put());
    if (FAILED(hr)) {
      m_spStorage.Reset();
      ReportError(keys::kOpenStream);
      m_pHostModel->Reset();
      return hr;
    }

    // The output path of a stream that is refused is never used: a later
    // transfer would save to it.
    m_bsOutputFile.Empty();
    QXIStream reader(stream.Get(), QXIStream::kModeRead);
    std::uint32_t version = 0;
    std::int16_t reserved = 0;
    BstrHolder outputFile;
    reader.ReadInt32Array(&version, 1);
    reader.ReadInt16Array(&reserved, 1);
    ReadBstrFromStream(reader, outputFile.Put());
    // A header cut short is as unusable as an old one.
    if (version < kOldestSettingsVersion || reader.Failed()) {
      m_spStorage.Reset();
      return E_FAIL;
    }
    if (!m_spSettings) {
      m_spStorage.Reset();
      return E_UNEXPECTED;
    }
    m_spSettings->LoadFromStream(stream.Get());
    ReadSettings();

    m_bsOutputFile = std::move(outputFile);
    m_spStorage.Reset();
    m_selectiveUpdate = 0;
    return S_OK;
  });
}

void CQXPlugInObject::ReadSettings() {
  HostSettings& settings = *m_spSettings;
  m_bodyKinds = 0;
  if (ReadInt(settings, &HostSettings::GetTransferSolidBodies)) m_bodyKinds |= kSolidBodies;
  if (ReadInt(settings, &HostSettings::GetTransferSurfaceBodies)) m_bodyKinds |= kSurfaceBodies;
  if (ReadInt(settings, &HostSettings::GetTransferLineBodies)) m_bodyKinds |= kLineBodies;
  ReadInt(settings, &HostSettings::GetReservedFlagA);
  m_parameterLevel = ReadInt(settings, &HostSettings::GetParameterLevel);
  m_pParameterFilter = ReadFilter(settings, &HostSettings::GetParameterKeys, kParameterExclusions);
  m_itemNameSelections = ReadInt(settings, &HostSettings::GetItemNameSelections);
  m_pItemNameFilter = ReadFilter(settings, &HostSettings::GetItemNameKeys);
  m_layerSelections = ReadInt(settings, &HostSettings::GetLayerSelections);
  m_pLayerFilter = ReadFilter(settings, &HostSettings::GetLayerKeys);
  m_splineFaceKind = ReadInt(settings, &HostSettings::GetSplineFaceKind);
  m_transferMaterials = ReadInt(settings, &HostSettings::GetTransferMaterials);
  m_smartUpdate = ReadInt(settings, &HostSettings::GetSmartUpdate);
  m_transferParameters = ReadInt(settings, &HostSettings::GetTransferParameters);
  m_analysis2D = ReadInt(settings, &HostSettings::GetAnalysis2D);
  m_mixedBodyChoice = ReadInt(settings, &HostSettings::GetMixedBodyChoice);
  m_transferCsys = ReadInt(settings, &HostSettings::GetTransferCoordinateSystems);
  m_transferWorkPoints = ReadInt(settings, &HostSettings::GetTransferWorkPoints);
  ReadInt(settings, &HostSettings::GetReservedFlagB);
  m_shareInstanceGeometry = ReadInt(settings, &HostSettings::GetShareInstanceGeometry);
  ReadInt(settings, &HostSettings::GetReservedFlagC);
  m_splitDisjointBodies = ReadInt(settings, &HostSettings::GetSplitDisjointBodies);
  m_geometryMode = ReadInt(settings, &HostSettings::GetGeometryMode);
  m_evaluatorTessellation = ReadInt(settings, &HostSettings::GetEvaluatorTessellation);
  m_pCsysFilter = ReadFilter(settings, &HostSettings::GetCoordinateSystemKeys);
}

HRESULT CQXPlugInObject::Terminate() {
  return GuardInterfaceCall([&] {
    // Ending the application may release this object's registration.
    ComPtr<CQXPlugInObject> self(this);
    m_namedSelections.clear();
    if (m_pParameterFilter) m_pParameterFilter->Clear();
    if (m_pItemNameFilter) m_pItemNameFilter->Clear();
    if (m_pLayerFilter) m_pLayerFilter->Clear();
    m_materials.clear();
    if (m_pHostModel) m_pHostModel->Reset();
    m_selectiveUpdate = 0;
    m_spSelectivePartName.Reset();
    if (m_killProcessAtEnd == 1) TkApplicationEnd();
    ClearStreamNames();
    return S_OK;
  });
}
