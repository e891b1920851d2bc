// Where a model's parameters and dimensions go: the part that carries a
// part's geometry, or the host part of an assembly or container.
#include "model/ParameterTransfer.h"
#include "plugin/CQXPlugInObject.h"

HRESULT CQXPlugInObject::SetGeometryTarget(HostPart* part) {
  if (!part) return E_POINTER;
  m_pPartTarget.Reset();
  m_pGeometryTarget = part;
  return VisitParametersAndDimensions(m_pCollector ? m_pCollector->model : m_currentModel);
}

HRESULT CQXPlugInObject::SetPartTarget(ProMdl model, HostAssemblyPart* part) {
  if (!part) return E_POINTER;
  m_pPartTarget = part;
  m_pGeometryTarget.Reset();
  return VisitParametersAndDimensions(model);
}

int CQXPlugInObject::VisitParametersAndDimensions(ProMdl model) {
  ProModelitem item;
  if (ProMdlToModelitem(model, &item) == PRO_TK_NO_ERROR) {
    ProParameterVisit(&item, nullptr, TransferParameterVisitAction, this);
  }
  ProSolidDimensionVisit(model, false, TransferDimensionVisitAction, nullptr, this);
  if (m_parameterLevel > 1) ProSolidFeatVisit(model, FeatureParameterVisitAction, nullptr, this);
  return 0;
}
