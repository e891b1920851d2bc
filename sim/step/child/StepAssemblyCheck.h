// A STEP file's assembly structure as the reader would build it: each use
// of a product definition in another (NEXT_ASSEMBLY_USAGE_OCCURRENCE) is a
// component. No product may contain itself, through its own components or
// theirs, and components may nest no deeper than a component path of the
// CAD session holds (StepImportRules::assemblyDepthLimit). The reader resolves assemblies by recursion, so what
// breaks either rule must not reach it.
//
// This header carries no OpenCASCADE type.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "sim/step/child/StepRecordScan.h"

namespace simstep {

// The parameters the check reads (ScanStepRecords' picks).
std::span<const StepPickRule> StepAssemblyPicks();

// The first problem of the assembly structure, empty when none. The
// records' references are resolved (ResolveStepReferences found nothing).
// depthLimit: the levels of components below the top assembly it takes.
std::string CheckStepAssembly(const StepRecords& records, std::size_t depthLimit);

}  // namespace simstep
