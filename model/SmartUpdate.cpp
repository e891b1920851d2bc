// The reuse decision of smart update: a component's part is passed as
// unchanged (its host part made without reading its geometry again) only
// when its fingerprint and area are the stored ones, nothing noted its
// model, and it stands where it stood.
#include "model/ComponentPart.h"
#include "model/ComponentQueue.h"
#include "model/PartFingerprint.h"
#include "model/StoredTransform.h"
#include "plugin/CQXPlugInObject.h"

namespace {

// Fingerprint, area and notes. A fingerprint that could not be made, or one
// never stored, proves nothing: two empty texts are no match.
bool SamePartAsStored(std::u16string_view newFingerprint, std::u16string_view name,
                      std::u16string_view storedFingerprint, double storedArea, CQXPlugInObject& plugIn) {
  if (newFingerprint.empty() || storedFingerprint.empty() || newFingerprint != storedFingerprint) return false;
  if (plugIn.GetSmartUpdate() == 0) return false;
  double newArea = 0;
  SplitNameValue(newFingerprint, &newArea);
  if (!(newArea == storedArea)) return false;
  return plugIn.GetComponentNameMap()->count(std::u16string(name)) == 0;
}

// The component's current transform against the stored one; one that
// cannot be read counts as moved. A model noted as moved elsewhere is read
// again in every place.
bool StandsAsStored(ProMdl model, std::u16string_view name, const double storedTransform[16],
                    CQXPlugInObject& plugIn) {
  ComPtr<HostMatrix4> current;
  if (FAILED(plugIn.ComponentTransform(model, current.Put()))) return false;
  if (!MatchesStoredTransform(current.Get(), storedTransform)) return false;
  return plugIn.GetComponentRecordMap()->count(std::u16string(name)) == 0;
}

}  // namespace

HRESULT SmartUpdateComponent(ProMdl model, std::u16string_view newFingerprint, std::u16string_view name,
                             ComponentWalkRecord& record, std::u16string_view storedFingerprint, double storedArea,
                             const double storedTransform[16], const MassProperties& massProperties,
                             HostPart** part) {
  CQXPlugInObject& plugIn = *record.plugIn;
  const bool unchanged = SamePartAsStored(newFingerprint, name, storedFingerprint, storedArea, plugIn) &&
                         StandsAsStored(model, name, storedTransform, plugIn);
  return TransferPart(model, name, record.collector, record.hostModel.Get(), &plugIn, record.hostPart.Get(), part,
                      unchanged ? 1 : 0, massProperties);
}
