// The refresh of an assembly before it is read: the "Assembly" stream's
// values and every component's stored values written back into the CAD
// models, one regeneration when any of them changed, and the components
// counted again from the regenerated assembly.
#include "model/ComponentFilters.h"
#include "model/ComponentPasses.h"
#include "model/ComponentQueue.h"
#include "plugin/CQXPlugInObject.h"

HRESULT CQXPlugInObject::RefreshAssembly(ComponentWalkRecord& record, int regenerationFlags) {
  ComPtr<IStream> stream;
  if (SUCCEEDED(OpenStreamCopy(m_spStorage.Get(), BstrHolder(u"Assembly"), stream.Put())) && stream) {
    CopyHandle(m_pCollector.get(), m_rootModel);
    m_pCollector->SetPlugIn(this);
    if (FAILED(m_pCollector->ApplyParameterUpdate(BstrHolder(u"Assembly"), stream.Get(), &m_refreshFlag)))
      return E_FAIL;
  }

  if (m_pLogger) m_pLogger->WriteLine(u"NameQueue:");
  for (const std::u16string& entry : ComponentQueue().Entries()) {
    if (m_pLogger) m_pLogger->WriteLine(u"\t" + entry);
    UpdateQueue().Append(entry);
  }
  const ProError updated = ProSolidFeatVisit(m_rootModel, ComponentUpdateVisitAction, ComponentVisitFilter, &record);
  if (updated == PRO_TK_USER_ABORT || IsCancelled()) return E_ABORT;
  if (updated != PRO_TK_NO_ERROR && updated != PRO_TK_E_NOT_FOUND) return E_FAIL;

  if (m_refreshFlag == 1 && FAILED(RegenerateModel(m_rootModel, regenerationFlags))) return E_FAIL;
  ComponentQueue().Clear();
  CountComponents();
  m_partsTotal = static_cast<unsigned int>(ComponentQueue().Size());
  return S_OK;
}
