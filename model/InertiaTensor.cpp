// The inertia tensor to the host, per unit density: the host applies the
// material it is given.
#include "host/ClassIds.h"
#include "host/HostMatrix3.h"
#include "model/HostObjectCreation.h"
#include "model/HostTransform.h"

HRESULT TransferInertiaTensor(const ProMassProperty& properties, HostPart* part) {
  if (!part) return E_POINTER;
  ComPtr<HostMatrix3> tensor;
  const HRESULT hr = CreateHostObject(CLSID_HostMatrix3, tensor);
  if (FAILED(hr)) return hr;
  const double density = properties.density == 0 ? 1.0 : properties.density;
  const auto& t = properties.cgInertiaTensor;
  // The tensor is symmetric: the host takes the diagonal and one element of
  // each pair.
  static constexpr int kElements[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {1, 2}, {2, 0}};
  for (const auto& [i, j] : kElements) tensor->SetElement(i, j, t[i][j] / density);
  return part->SetInertia(tensor.Get());
}
