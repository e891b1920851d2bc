// Plates with n square through holes (four faces per hole, the top and
// bottom faces with n inner loops each: 4n + 6 faces), built in one step so
// that building one costs no more per hole as it grows, each in a session of
// its own with a recording host for its transfers. A plate may carry sheets
// above it: one quilt of one square face each, all made by one feature.
#pragma once

// First: its Handle() member is also the name of an OpenCASCADE macro.
#include "sim/creo/Model.h"
#include "bench/support/PartTransfer.h"

#include <memory>

namespace bench {

struct HolePlate {
  explicit HolePlate(int holes, int sheets = 0);

  sim::Model* model = nullptr;
  std::unique_ptr<PartHost> host;
};

// The plate with that many holes, kept for the benchmark's repetitions (the
// one made before is dropped), after one untimed transfer: the recording
// host's tables and the heap grow once, which would otherwise be charged to
// the first iteration.
HolePlate& HolePlateWith(int holes, int sheets = 0);

}  // namespace bench
