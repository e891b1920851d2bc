// The end vertices of a datum curve: one host vertex per end point, shared
// by the two ends of a closed curve, linked to the curve.
#include "transfer/BuilderCodes.h"
#include "transfer/PartDataCollector.h"

// An end whose point can't be evaluated or whose vertex can't be made is
// left unlinked, and the first such failure is the result.
HRESULT PartDataCollector::MapCurveEndVertices(ProCurve curve, HostEntity* entity) {
  int id = 0;
  if (!entity || ProCurveIdGet(curve, &id) != PRO_TK_NO_ERROR) return E_FAIL;
  HRESULT result = S_OK;
  const auto keep = [&result](HRESULT hr) {
    if (SUCCEEDED(result) && FAILED(hr)) result = hr;
  };
  for (const int end : {0, 1}) {
    ProVector at{};
    if (ProCurveXyzdataEval(curve, end, at, nullptr, nullptr) != PRO_TK_NO_ERROR) {
      keep(E_FAIL);
      continue;
    }
    const Point3 position{at[0], at[1], at[2]};
    auto found = curveVertexMap.find(position);
    if (found == curveVertexMap.end()) {
      ComPtr<HostEntity> vertex;
      const HRESULT made = CreateVertexRecord(id, builder, position, end, 0, vertex.Put());
      if (FAILED(made) || !vertex) {
        keep(FAILED(made) ? made : E_FAIL);
        continue;
      }
      found = curveVertexMap.emplace(position, vertex).first;
    }
    vertexEntity = found->second;
    ComPtr<HostEntity> link;
    keep(builder->FinishEntity(entity, vertexEntity.Get(), nullptr,
                               end == 0 ? builder_code::kStartSense : builder_code::kEndSense,
                               builder_code::kVertexLink, link.Put(), builder_code::kBuilderFlag));
  }
  return result;
}
