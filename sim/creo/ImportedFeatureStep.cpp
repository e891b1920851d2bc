/*
 * Turns an imported STEP feature into a build step. A solid, quilt or curve becomes a lambda that
 * captures the shape and adds it to the build state when the step runs. A csys becomes a datum
 * made from nine stored numbers.
 */
#include "sim/creo/ImportedFeatureStep.h"

#include <array>

#include "sim/creo/FeatureDatum.h"
#include "sim/creo/GeomBuildState.h"
#include "sim/step/StepDocument.h"

namespace sim {

GeomStep ImportedFeatureStep(const simstep::StepFeature& feature) {
  using Kind = simstep::StepFeature::Kind;
  const TopoDS_Shape shape = feature.shape;
  switch (feature.kind) {
    case Kind::kSolid:
      // The shape is captured by value, so the step does not depend on the feature outliving it.
      return [shape](GeomBuild& build, const GeomValueLookup&) { build.State().Include(shape); };
    case Kind::kQuilt:
      return [shape](GeomBuild& build, const GeomValueLookup&) {
        // The new record is tagged with the feature that is current when the step runs.
        build.State().quilts.push_back({build.CurrentFeature(), shape, {}});
      };
    case Kind::kCurve:
      return [shape](GeomBuild& build, const GeomValueLookup&) {
        build.State().curves.push_back({build.CurrentFeature(), shape, {}});
      };
    case Kind::kCsys:
      // Leaves the switch so the csys path below runs.
      break;
  }
  const std::array<double, 9>& c = feature.csys;
  // The nine values are passed three at a time, in order.
  return FeatureDatumCsys({c[0], c[1], c[2]}, {c[3], c[4], c[5]}, {c[6], c[7], c[8]}, feature.name);
}

}  // namespace sim
