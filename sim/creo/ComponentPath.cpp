#include "sim/creo/ComponentPath.h"

namespace sim {
namespace {

// Walks the path: each step a component feature of the model reached so far.
template <class Step>
Model* Walk(const ProAsmcomppath& path, Step step) {
  Model* model = ModelOf(path.owner);
  if (!model || path.tableNum < 0 || path.tableNum > PRO_MAX_ASSEMBLY_LEVEL) return nullptr;
  for (int level = 0; level < path.tableNum && model; ++level) {
    Feature* component = model->FindFeature(path.compIdTable[level]);
    if (!component || !component->IsComponent()) return nullptr;
    step(*component);
    model = model->ComponentModel(*component);
  }
  return model;
}

}  // namespace

Model* ResolvePath(const ProAsmcomppath& path) {
  return Walk(path, [](const Feature&) {});
}

std::optional<Placement> PathPlacement(const ProAsmcomppath& path) {
  // Levels nearer the leaf apply first: p * leaf * ... * top.
  Placement total;
  if (!Walk(path, [&](const Feature& component) { total = component.placement.Then(total); })) return std::nullopt;
  return total;
}

}  // namespace sim
