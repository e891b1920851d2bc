/*
 * Shared steps of a part transfer: making a host geometry builder, adding "Body Name:" selections
 * to a host part's bodies and sending a part's mass properties. Each works on a host part that the
 * caller supplies.
 */
#include "model/PartTransferSteps.h"

#include <string>

#include "host/ClassIds.h"
#include "host/HostBuilderConfig.h"
#include "host/HostItem.h"
#include "host/HostPoint.h"
#include "model/HostTransform.h"
#include "platform/ClassRegistry.h"
#include "platform/TextConversion.h"
#include "platform/VariantHolder.h"

namespace {

constexpr int kBodyNameItem = 11;
constexpr char16_t kBodyNameSelection[] = u"Body Name:";

}  // namespace

HRESULT CreateGeometryBuilder(ComPtr<HostGeometryBuilder>& builder) {
  builder.Reset();
  ComPtr<IUnknown> object;
  if (FAILED(OrvAtlCoCreateInstance(CLSID_HostGeometryBuilder, nullptr, CLSCTX_INPROC_SERVER, object)) || !object)
    return E_FAIL;
  ComPtr<HostBuilderConfig> config;
  // The config interface is optional. Without it the mode is left as the host set it, and creation
  // can still succeed.
  if (SUCCEEDED(object.As(config)) && config) config->SetMode(1);
  if (FAILED(object.As(builder)) || !builder) return E_FAIL;
  return S_OK;
}

void AddBodyName(HostPart& part, int bodyId, std::u16string_view value) {
  ComPtr<HostItem> item;
  part.AddNamedSelection(kBodyNameItem, BstrHolder(kBodyNameSelection), bodyId, item.Put());
  // When the host hands back no item, the name is dropped and nothing reports it.
  if (item) item->SetValue(VariantHolder(value));
}

void AddQuiltAndCurveBodyNames(HostPart& part, std::u16string_view prefix, std::map<std::int32_t, std::int32_t>& quilts,
                               std::map<std::int32_t, BstrHolder>& curves) {
  for (const auto& [quilt, body] : quilts)
    AddBodyName(part, body, std::u16string(prefix) + u"[" + platform::ToUtf16(std::to_string(quilt)) + u"]");
  // The maps are emptied once their names are sent, so a caller that reuses them does not send the
  // same names twice.
  quilts.clear();
  for (const auto& [body, name] : curves) AddBodyName(part, body, name.View());
  curves.clear();
}

void SendMassProperties(HostPart& part, HostMatrix4* matrix, const ProMassProperty& properties, bool sendVolume) {
  if (matrix) {
    ComPtr<HostPoint> centre;
    const double* cg = properties.centreOfGravity;
    // A w of 1 makes the matrix's translation apply to the centre, not only its rotation.
    matrix->TransformPoint(cg[0], cg[1], cg[2], 1, centre.Put());
    if (centre) part.SetCentreOfGravity(centre.Get());
  }
  TransferInertiaTensor(properties, &part);
  LONG needed = 0;
  // A failed query, or any answer other than 1, sends no volume even when one is asked for.
  if (sendVolume && SUCCEEDED(part.QueryVolumeNeeded(&needed)) && needed == 1) part.SetVolume(properties.volume);
}
