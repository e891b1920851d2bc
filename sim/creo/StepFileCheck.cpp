/*
 * Runs the scan, the entity index, the reference check and the assembly check in turn, each only
 * while no problem has been found, so problem holds the first one and the warnings come from the
 * scan alone.
 */
#include "sim/creo/StepFileCheck.h"

#include "sim/creo/StepAssemblyCheck.h"
#include "sim/creo/StepRecordScan.h"
#include "sim/creo/StepReferenceCheck.h"

namespace sim {

StepFileCheck CheckStepText(std::string_view text) {
  StepRecords records = ScanStepRecords(text, StepAssemblyTypes());
  StepFileCheck check;
  check.warnings = std::move(records.warnings);
  check.readerStart = records.readerStart;
  check.problem = std::move(records.problem);
  StepEntityIndex index;
  if (check.problem.empty()) check.problem = IndexStepEntities(records, index);
  if (check.problem.empty()) check.problem = CheckStepReferences(records, index);
  if (check.problem.empty()) check.problem = CheckStepAssembly(records, index);
  return check;
}

}  // namespace sim
