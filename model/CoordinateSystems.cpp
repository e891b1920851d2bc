/*
 * ProSolidCsysVisit over the visit model calls TransferCoordinateSystem through a guarded callback
 * for each coordinate system. Each one that can be read in full and passes the filter is
 * transformed by the point target's transform, unless the root is an assembly, and is added to the
 * current host part. A failure on one coordinate system skips only that one.
 */
#include "model/CoordinateSystems.h"

#include <memory>
#include <string>

#include "host/HostItem.h"
#include "host/HostMatrix4.h"
#include "model/ComponentQueue.h"
#include "model/HostObjectCreation.h"
#include "model/HostTransform.h"
#include "model/GuardedCallback.h"
#include "platform/VariantHolder.h"
#include "plugin/CQXPlugInObject.h"

namespace {

constexpr std::u16string_view kDefaultCsys = u"DEFAULT";

struct GeomitemdataFree {
  void operator()(ProGeomitemdata* data) const { ProGeomitemdataFree(&data); }
};
using GeomitemdataHolder = std::unique_ptr<ProGeomitemdata, GeomitemdataFree>;

// The component's entry: the ComponentQueue's first entry when it is the
// model's own (its name followed by its path); nothing otherwise.
std::u16string ComponentEntry(std::u16string_view modelName) {
  const std::u16string front = ComponentQueue().Front();
  // An entry is the model's own only when "[" follows the name at once: for model "bolt",
  // "bolt[5,12]" matches, but "bolt2[7]" and the placeholder do not.
  const bool own = front.starts_with(modelName) && front.size() > modelName.size() && front[modelName.size()] == u'[';
  return own ? front : std::u16string();
}

}  // namespace

ProError CoordinateSystemVisitAction(ProCsys csys, ProError status, void* plugIn) {
  return GuardCallback([&] { return static_cast<CQXPlugInObject*>(plugIn)->TransferCoordinateSystem(csys, status); });
}

HRESULT CQXPlugInObject::VisitCoordinateSystems() {
  const ProError status = ProSolidCsysVisit(m_visitModel, CoordinateSystemVisitAction, nullptr, this);
  // A model without coordinate systems has nothing to send.
  return status == PRO_TK_NO_ERROR || status == PRO_TK_E_NOT_FOUND ? S_OK : E_FAIL;
}

ProError CQXPlugInObject::TransferCoordinateSystem(ProCsys csys, ProError) {
  int id = 0;
  ProGeomitem item;
  ProName csysName{};
  if (ProCsysIdGet(csys, &id) != PRO_TK_NO_ERROR || ProCsysToGeomitem(m_visitModel, csys, &item) != PRO_TK_NO_ERROR ||
      ProModelitemNameGet(&item, csysName) != PRO_TK_NO_ERROR) {
    // Returning PRO_TK_NO_ERROR rather than the error keeps the visit going, so only this
    // coordinate system is left out.
    return PRO_TK_NO_ERROR;
  }
  const std::u16string_view name(csysName);
  // An absent or empty filter lets every name through; otherwise the filter's Accepts call
  // decides, in kMatchStart mode.
  if (m_pCsysFilter && !m_pCsysFilter->IsEmpty() && !m_pCsysFilter->Accepts(name, KeyFilter::kMatchStart, true, false))
    return PRO_TK_NO_ERROR;
  if (name == kDefaultCsys) return PRO_TK_NO_ERROR;
  ProGeomitemdata* read = nullptr;
  if (ProCsysDataGet(&item, &read) != PRO_TK_NO_ERROR) return PRO_TK_NO_ERROR;
  // From here the holder frees the data with ProGeomitemdataFree on every return.
  const GeomitemdataHolder data(read);
  if (!data || !data->csys) return PRO_TK_NO_ERROR;

  ProName modelName{};
  if (ProMdlNameGet(m_visitModel, modelName) != PRO_TK_NO_ERROR) return PRO_TK_NO_ERROR;
  const bool root = m_visitModel == m_rootModel;
  const std::u16string itemName = u"CoordinateSystem:" + (root ? std::u16string(modelName) : ComponentEntry(modelName)) +
                                  u"[" + std::u16string(name) + u"]";

  // The root's coordinate systems are in the root's coordinates already;
  // any other model's are placed by its host part's transform (a part
  // without one is placed by the identity).
  ComPtr<HostMatrix4> matrix;
  int type = 0;
  const bool rootAssembly = root && ProMdlTypeGet(m_visitModel, &type) == PRO_TK_NO_ERROR && type == PRO_MDL_ASSEMBLY;
  // With no point target, or for a root assembly, matrix stays null and the vectors are copied
  // unchanged.
  if (!rootAssembly && m_pPointTarget && FAILED(m_pPointTarget->GetTransform(matrix.Put()))) return PRO_TK_NO_ERROR;
  const ProCsysdata& axes = *data->csys;
  // The origin, x axis and z axis fill values in that order, three numbers each; the origin passes
  // 1 to TransformByHostMatrix and the axes pass 0.
  const double* vectors[] = {axes.origin, axes.xVector, axes.zVector};
  double values[9]{};
  for (int k = 0; k < 3; ++k) {
    double* out = values + 3 * k;
    if (!matrix) {
      std::copy(vectors[k], vectors[k] + 3, out);
    } else if (FAILED(TransformByHostMatrix(*matrix, vectors[k], k == 0 ? 1 : 0, out))) {
      return PRO_TK_NO_ERROR;
    }
  }
  ComPtr<HostDoubleList> list;
  // Without a current host part there is nowhere to add the item.
  if (!m_pCurrentHostPart || FAILED(CreateDoubleList(values, list))) return PRO_TK_NO_ERROR;
  ComPtr<HostItem> hostItem;
  if (SUCCEEDED(m_pCurrentHostPart->AddItem(kCoordinateSystemItem, BstrHolder(itemName), hostItem.Put(), 0)) &&
      hostItem) {
    hostItem->SetValue(VariantHolder(static_cast<IDispatch*>(list.Get())));
  }
  return PRO_TK_NO_ERROR;
}
