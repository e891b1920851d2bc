// Each value of each entity of a small assembly (a part placed in it,
// holding a ball, a sheet and a curve placed by a mapped item, in inches,
// with a layer and a material), replaced in turn by $, by a reference to
// an entity of the wrong type, and left out: every read refuses the file
// naming the entity changed, or sends the same geometry as the whole file.
// No list of cases says which entity may do what; only a $ where the
// format allows one (an optional value with a meaning of its own) makes
// another valid file, whose read may send other geometry.
//
// The sweep reads the file about 1,200 times; the test reads a fixed
// sample of it, every kSampleStep-th change. QX_STEP_SWEEP=all reads all,
// and QX_STEP_SWEEP_REPORT=FILE writes each change's verdict there.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "sim/creo/SessionStepRules.h"
#include "sim/step/StepReadError.h"
#include "sim/step/parent/ReadStepFile.h"
#include "tests/common/StepParameterEdits.h"
#include "tests/common/StepTextEdits.h"
#include "tests/sim/StepDocumentGeometry.h"
#include "tests/sim/StepFileTest.h"

namespace sim {
using namespace simstep;
namespace {

constexpr std::size_t kSampleStep = 17;

struct Change {
  std::string what;
  std::string text;
  std::string number;  // "#42 ", as a line names the entity changed
  bool valid = false;  // the changed file is valid: it says something else
};

// The optional values of the fixture's entities whose $ means something
// else than the value given: an SI unit without a prefix, an axis
// placement's default axis and reference direction. (Its other optional
// values are descriptions, and its $ values stay.)
bool OptionalWithAMeaning(const step_text::StepValuePlace& place) {
  const std::string type = place.entity.substr(place.entity.find(' ') + 1);
  if (place.element != 0) return false;
  return (type == "SI_UNIT" && place.parameter == 1) || (type == "AXIS2_PLACEMENT_3D" && place.parameter >= 3);
}

// The changes, in file order: per value $ and a wrong reference, per
// parameter also the parameter left out.
std::vector<Change> Changes(const std::string& text) {
  std::vector<Change> changes;
  for (const step_text::StepValuePlace& place : step_text::StepValuePlaces(text)) {
    const std::string value = text.substr(place.begin, place.end - place.begin);
    const std::string number = place.entity.substr(0, place.entity.find(' ') + 1);
    // The application context is of no type a shape's value has; it is
    // replaced by the dimensions where it is the value.
    const std::string wrong = value == "#1" ? "#6" : "#1";
    if (value != "$")
      changes.push_back(
          {place.What() + " as $", step_text::ReplaceValue(text, place, "$"), number, OptionalWithAMeaning(place)});
    changes.push_back({place.What() + " as " + wrong, step_text::ReplaceValue(text, place, wrong), number});
    if (place.element == 0)
      changes.push_back({place.What() + " left out", step_text::DropParameter(text, place), number});
  }
  return changes;
}

enum class Verdict {
  kRefusedNamingIt,
  kReadWholeWarned,
  kReadWhole,
  kReadAsTheValidFileSays,
  kRefusedOtherwise,
  kGeometryChanged
};

const char* Name(Verdict verdict) {
  switch (verdict) {
    case Verdict::kRefusedNamingIt:
      return "refused, naming the entity";
    case Verdict::kReadWholeWarned:
      return "read whole, with a warning naming the entity";
    case Verdict::kReadWhole:
      return "read whole";
    case Verdict::kReadAsTheValidFileSays:
      return "read, with the other geometry the changed file says";
    case Verdict::kRefusedOtherwise:
      return "FAULT: refused without naming the entity";
    case Verdict::kGeometryChanged:
      return "FAULT: read with other geometry";
  }
  return "?";
}

bool Names(const std::string& line, const std::string& number) {
  for (std::size_t at = line.find(number); at != std::string::npos; at = line.find(number, at + 1))
    if (at == 0 || !std::isdigit(static_cast<unsigned char>(line[at - 1]))) return true;
  return false;
}

using StepReaderSweep = StepFileTest;

TEST_F(StepReaderSweep, EachValueChangedRefusesNamingItsEntityOrReadsTheSameGeometry) {
  const std::string text = step_text::DataText("assembly-sweep.step");
  const StepDocument whole = ReadStepFile(Write(text), SessionStepRules());
  ASSERT_TRUE(whole.warnings.empty()) << whole.warnings.front();
  const std::string geometry = StepDocumentGeometry(whole);
  const std::vector<Change> changes = Changes(text);
  ASSERT_GT(changes.size(), 1000u);
  const char* sweep = std::getenv("QX_STEP_SWEEP");
  const std::size_t step = sweep && std::string(sweep) == "all" ? 1 : kSampleStep;
  std::map<Verdict, int> counts;
  std::ofstream report;
  if (const char* path = std::getenv("QX_STEP_SWEEP_REPORT")) report.open(path);
  for (std::size_t i = 0; i < changes.size(); i += step) {
    const Change& change = changes[i];
    Verdict verdict;
    std::string said;
    try {
      const StepDocument read = ReadStepFile(Write(change.text), SessionStepRules());
      const std::string readGeometry = StepDocumentGeometry(read);
      bool warned = false;
      for (const std::string& warning : read.warnings) warned = warned || Names(warning, change.number);
      verdict = readGeometry == geometry ? (warned ? Verdict::kReadWholeWarned : Verdict::kReadWhole)
                : change.valid           ? Verdict::kReadAsTheValidFileSays
                                         : Verdict::kGeometryChanged;
      if (verdict == Verdict::kGeometryChanged) said = readGeometry;
      for (const std::string& warning : read.warnings) said += "\n    warning: " + warning;
    } catch (const StepReadError& error) {
      said = error.what();
      verdict = Names(said, change.number) ? Verdict::kRefusedNamingIt : Verdict::kRefusedOtherwise;
    }
    ++counts[verdict];
    if (report.is_open()) report << Name(verdict) << ": " << change.what << "\n    " << said << "\n";
    EXPECT_TRUE(verdict != Verdict::kRefusedOtherwise && verdict != Verdict::kGeometryChanged)
        << change.what << ": " << Name(verdict) << "\n" << said << "\nwhole:\n" << geometry;
  }
  for (const auto& [verdict, count] : counts) std::cout << count << " " << Name(verdict) << "\n";
}

}  // namespace
}  // namespace sim
