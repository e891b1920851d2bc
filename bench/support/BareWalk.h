// The least any transfer of a part's B-rep must do: every face's surface and
// every edge's curve, as the session presents them, adapted and evaluated
// once. The benchmarks time the transfer beside it.
#pragma once

// First: its Handle() member is also the name of an OpenCASCADE macro.
#include "sim/creo/GeomModelState.h"

namespace bench {

// One walk of the part's solid faces and edges; the returned sum keeps the
// evaluations from being optimised away.
double WalkOnce(const sim::GeomModelState& geometry);

}  // namespace bench
