/*
 * Moves a CAD transform onto the host. The matrix is copied element by element into a new host
 * matrix, which is given to the part and handed to the caller. The part's unit-system index is set
 * to the expected one and, on request, replaced by the index read from the model.
 * TransformByHostMatrix sends points and directions back through a host matrix.
 */
#include "model/HostTransform.h"

#include "host/ClassIds.h"
#include "host/HostPoint.h"
#include "model/HostObjectCreation.h"
#include "model/ModelUnits.h"

namespace {

// Detects the model's unit system, gives the part its index and answers
// whether it differs from the expected one.
int DetectUnitSystem(HostPart& part, ProMdl model, int expectedUnits) {
  std::optional<ProUnitsystem> system = PrincipalUnitSystem(model);
  if (!system) {
    part.SetUnitSystem(kUnknownUnitSystem);
    // With no principal system, the part is marked unknown, and only an expected unknown counts as
    // a match; an expected 2 gives 1.
    return expectedUnits == kUnknownUnitSystem ? 0 : 1;
  }
  if (const std::optional<int> index = UnitSystemIndexOfName(system->name)) {
    part.SetUnitSystem(*index);
    return *index == expectedUnits ? 0 : 1;
  }
  // A system of its own: its length unit tells what it is, and nothing is
  // known to differ.
  const std::optional<std::u16string> lengthUnit = LengthUnitName(*system);
  part.SetUnitSystem(lengthUnit ? UnitSystemIndexOfLengthUnit(*lengthUnit) : kUnknownUnitSystem);
  return 0;
}

}  // namespace

int MakeIdentityMatrix(ProMatrix matrix) {
  const ProVector x{1, 0, 0};
  const ProVector y{0, 1, 0};
  const ProVector z{0, 0, 1};
  const ProVector origin{0, 0, 0};
  ProMatrixInit(x, y, z, origin, matrix);
  return 0;
}

HRESULT MakeHostMatrix(const ProMatrix transform, HostMatrix4** matrix) {
  if (!matrix) return E_POINTER;
  *matrix = nullptr;
  ComPtr<HostMatrix4> made;
  const HRESULT hr = CreateHostObject(CLSID_HostMatrix4, made);
  if (FAILED(hr)) return hr;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) made->SetElement(c, r, transform[r][c]);
  *matrix = made.Detach();
  return S_OK;
}

HRESULT TransformByHostMatrix(HostMatrix4& matrix, const double xyz[3], LONG w, double out[3]) {
  ComPtr<HostPoint> point;
  HRESULT hr = matrix.TransformPoint(xyz[0], xyz[1], xyz[2], w, point.Put());
  if (FAILED(hr)) return hr;
  // A success that hands out no point is treated as a failure, and out is left untouched.
  if (!point) return E_FAIL;
  hr = point->GetX(&out[0]);
  // Each coordinate is read only while the earlier ones succeeded, so after a failure out may hold
  // only the first coordinates.
  if (SUCCEEDED(hr)) hr = point->GetY(&out[1]);
  if (SUCCEEDED(hr)) hr = point->GetZ(&out[2]);
  return hr;
}

int CreateHostTransform(HostPart* part, const ProMatrix transform, ProMdl model, int expectedUnits,
                        HostMatrix4** matrix, CQXPlugInObject*, bool detect) {
  if (!part || !matrix) return E_POINTER;
  *matrix = nullptr;
  ComPtr<HostMatrix4> made;
  const HRESULT hr = MakeHostMatrix(transform, made.Put());
  if (FAILED(hr)) return hr;
  part->SetTransform(made.Get());
  *matrix = made.Detach();
  // The expected index is set first, so the part carries it even without detection;
  // DetectUnitSystem then overwrites it with the model's own index.
  part->SetUnitSystem(expectedUnits);
  if (!detect) return 0;
  return DetectUnitSystem(*part, model, expectedUnits);
}
