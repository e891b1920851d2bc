// Independent pieces of geometry work run side by side (internal to
// sim/creo): the costly per-surface and per-face computations of a model
// build and of mass properties. Each piece writes only its own result slot
// and reads only shapes nobody changes meanwhile; the caller combines the
// results in item order afterwards, so the outcome does not depend on the
// number of threads or their timing.
#pragma once

#include <cstddef>
#include <functional>

namespace sim {

// The threads a parallel loop uses by default: one per hardware thread.
unsigned ParallelWorkers();

// Calls work(i) once for each i in [0, count), on up to `workers` threads
// (the caller's among them), items taken in order. Once an item has thrown,
// no further item starts; when those running have ended, the exception of
// the lowest item that threw is rethrown: every item below it was taken
// before it, so this is the exception a plain loop over the items would
// have met first. Only that one is kept: when memory ran out, every
// exception alive takes room from the little the runtime holds back for
// them, and running out of that ends the process. A lack of memory is noted
// for the process (simcommon::NoteMemoryShortage) where a worker meets it.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work,
                 unsigned workers = ParallelWorkers());

}  // namespace sim
