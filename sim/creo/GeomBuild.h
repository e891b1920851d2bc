// The geometry of a model while its features regenerate: each feature's
// geometry step adds to it in feature order (solid material, quilts, datum
// curves, points and coordinate systems), and every face remembers the
// feature that made it. GeomModel::Adopt then presents the result.
//
// This header carries no OpenCASCADE type, so session code compiles without
// it; steps work on GeomBuildState (GeomBuildState.h).
#pragma once

#include <functional>
#include <memory>

#include "sim/creo/FeatureValue.h"

namespace sim {

class GeomBuildState;

class GeomBuild {
 public:
  GeomBuild();
  ~GeomBuild();
  GeomBuild(GeomBuild&&) noexcept;
  GeomBuild& operator=(GeomBuild&&) noexcept;

  // The feature whose step runs next; what it adds belongs to it.
  void BeginFeature(int featureId);
  int CurrentFeature() const;

  GeomBuildState& State() { return *state_; }
  const GeomBuildState& State() const { return *state_; }

 private:
  std::unique_ptr<GeomBuildState> state_;
};

// What a feature carries to make its geometry; throws GeomError when it can't.
using GeomStep = std::function<void(GeomBuild&, const GeomValueLookup&)>;

}  // namespace sim
