// The entity names of a STEP file as the reader resolves them: each defined
// once, each one referred to defined (a file cut and closed again refers
// to entities it no longer holds), and no chain of references that comes
// back to where it began or runs deeper than the reader's transfer, which
// follows references by recursion, survives.
//
// This header carries no OpenCASCADE type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "sim/creo/StepRecordScan.h"

namespace sim {

// A representation that maps another costs the reader's transfer about
// three references and 2 KB of stack; 512 references stay far from a
// thread's stack, and far above the dozen or so that geometry takes.
constexpr std::size_t kStepReferenceDepthLimit = 512;

// Entity number to its place in StepRecords::entities.
using StepEntityIndex = std::unordered_map<std::uint64_t, std::uint32_t>;

// The index of the file's entities; a problem when a number is defined twice.
std::string IndexStepEntities(const StepRecords& records, StepEntityIndex& index);

// The first problem of the references, empty when none.
std::string CheckStepReferences(const StepRecords& records, const StepEntityIndex& index);

// "#12 MAPPED_ITEM at line 30", as problems name an entity.
std::string DescribeStepEntity(const StepEntity& entity);

}  // namespace sim
