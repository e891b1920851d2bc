// The entity names of a STEP file as the reader resolves them: each defined
// once, each one referred to defined (a file cut and closed again refers
// to entities it no longer holds), and no chain of references that comes
// back to where it began or runs deeper than the reader's transfer, which
// follows references by recursion, survives.
//
// This header carries no OpenCASCADE type.
#pragma once

#include <cstddef>
#include <string>

#include "sim/step/child/StepRecordScan.h"

namespace simstep {

// A representation that maps another costs the reader's transfer about
// three references and 2 KB of stack; 512 references stay far from a
// thread's stack, and far above the dozen or so that geometry takes.
constexpr std::size_t kStepReferenceDepthLimit = 512;

// Turns each entity number in records.references into the place of the
// entity it names, in place, in time linear in the file (no hash table:
// the numbers are sorted by their digits). The first problem, empty when
// none: a number defined twice, or one referred to that no entity has.
std::string ResolveStepReferences(StepRecords& records);

// The first problem of the resolved references, empty when none.
std::string CheckStepReferences(const StepRecords& records);

// "#12 MAPPED_ITEM at line 30", as problems name an entity.
std::string DescribeStepEntity(const StepRecords& records, std::size_t entity);

}  // namespace simstep
