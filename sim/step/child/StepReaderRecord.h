// The STEP reader's own record of the entities it could not read whole
// (Interface_Check: a null, a wrong type, a wrong count, a value it could
// not read or set by default), with what it read without a word but the
// transfer would turn into something the file does not say
// (StepUnrecordedFlaws), judged after the reader read the file and before
// anything transfers it (internal to sim/step):
//
// - a flaw in data the transfer of the file's shapes uses
//   (StepTransferReach) refuses the file: a StepReadError that names the entity
//   and what is wrong with it;
// - a flaw anywhere else is one warning that says what the user loses. A
//   part of the reader that reads the whole file meets it before the
//   transfer ends (its layers, its materials and other properties of
//   products, its document references), so what holds the flaw is left out
//   of the reader's model first: the reader never sees it.
#pragma once

#include <string>
#include <vector>

class STEPControl_Reader;

namespace simstep {

// The warnings, one per thing left out, in the order of the file.
std::vector<std::string> JudgeTheReadersRecord(STEPControl_Reader& reader);

}  // namespace simstep
