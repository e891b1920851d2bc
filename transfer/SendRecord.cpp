/*
 * Builds evaluators tied to a collector and sends one entity record to a geometry builder.
 * NewFaceEvaluator adds the collector's tessellation setting to a surface evaluator. SendRecord
 * passes empty spans as null pointers and returns 1 only when an entity came back.
 */
#include "transfer/SendRecord.h"

#include "transfer/PartDataCollector.h"

ComPtr<CEvaluator> NewEvaluator(int kind, void* item, const PartDataCollector& owner) {
  ComPtr<CEvaluator> evaluator = platform::MakeComObject<CEvaluator>();
  if (evaluator) evaluator->Init(kind, item, &owner);
  return evaluator;
}

ComPtr<CEvaluator> NewFaceEvaluator(ProSurface surface, const PartDataCollector& owner) {
  ComPtr<CEvaluator> evaluator = NewEvaluator(evaluator_kind::kSurface, surface, owner);
  if (evaluator) evaluator->SetTessellationAllowed(owner.evaluatorTessellation);
  return evaluator;
}

int SendRecord(HostGeometryBuilder* target, LONG kind, std::span<const LONG> ints, std::span<const double> reals,
               IABrEvaluator* evaluator, HostEntity** entity) {
  if (!target || !entity) return 0;
  *entity = nullptr;
  const HRESULT hr = target->CreateEntity(kind, static_cast<LONG>(ints.size()), ints.empty() ? nullptr : ints.data(),
                                          static_cast<LONG>(reals.size()), reals.empty() ? nullptr : reals.data(),
                                          evaluator, entity);
  // A success code with no entity counts as failure; an entity left by a failed call is released
  // so the caller gets null.
  if (SUCCEEDED(hr) && *entity) return 1;
  if (*entity) {
    (*entity)->Release();
    *entity = nullptr;
  }
  return 0;
}
