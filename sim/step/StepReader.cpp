#include "sim/step/StepReader.h"

#include <signal.h>

#include <cstdint>
#include <vector>

#include "platform/TextConversion.h"
#include "sim/common/ChildRun.h"
#include "sim/creo/GeomError.h"
#include "sim/step/NestingDepth.h"
#include "sim/step/StepAssemblyCheck.h"
#include "sim/step/StepDocumentWire.h"
#include "sim/step/StepFileRead.h"
#include "sim/step/StepReadChild.h"

namespace sim {
namespace {

// The products as the session will make them: none may contain itself, and
// the top assembly made for several products side by side adds a level to
// those the file's check counted.
void CheckNesting(const StepDocument& document) {
  HoldsGraph graph;
  std::vector<std::uint32_t> held;
  for (const StepProduct& product : document.products) {
    held.clear();
    for (const StepComponent& component : product.components) held.push_back(static_cast<std::uint32_t>(component.product));
    graph.Add(held);
  }
  const Nesting nesting = MeasureNesting(graph);
  if (!nesting.cycle.empty()) {
    std::vector<std::string> names;
    for (const std::uint32_t product : nesting.cycle) names.push_back(platform::ToUtf8(document.products[product].name));
    throw GeomError(AssemblyContainsItself(names));
  }
  if (nesting.depth > kAssemblyDepthLimit)
    throw GeomError(AssemblyTooDeep(platform::ToUtf8(document.products[nesting.deepest].name), nesting.depth));
}

const ChildFrame* LastOf(const ChildAnswer& answer, char kind) {
  for (auto frame = answer.frames.rbegin(); frame != answer.frames.rend(); ++frame)
    if (frame->kind == kind) return &*frame;
  return nullptr;
}

// What the reader could not read whole before the transfer it ended in.
std::string AfterNotRead(const ChildAnswer& answer) {
  const ChildFrame* notRead = LastOf(answer, step_answer::kNotRead);
  return notRead ? ", after it could not read " + notRead->bytes : std::string();
}

// The document the child read, or the one line that says why there is none.
StepDocument Outcome(const ChildAnswer& answer) {
  if (!answer.started) throw GeomError("cannot start the STEP reader: " + answer.startError);
  if (answer.signal == SIGKILL) throw GeomError("the STEP reader was killed (SIGKILL)" + AfterNotRead(answer));
  if (answer.signal != 0)
    throw GeomError("the STEP reader crashed (" + SignalName(answer.signal) + ")" + AfterNotRead(answer));
  const ChildFrame* last = answer.frames.empty() ? nullptr : &answer.frames.back();
  if (last && last->kind == step_answer::kOutOfMemory) throw GeomError("out of memory reading the STEP file");
  if (answer.cut || !answer.exited || answer.status != 0 || !last ||
      (last->kind != step_answer::kRefused && last->kind != step_answer::kDocument)) {
    const std::string ended = answer.exited ? "exit status " + std::to_string(answer.status) : "no exit status";
    throw GeomError("the STEP reader ended without a whole answer (" + ended + ")" + AfterNotRead(answer));
  }
  if (last->kind == step_answer::kRefused) throw GeomError(last->bytes);
  return DecodeStepDocument(last->bytes);
}

}  // namespace

StepDocument ReadStepFile(const std::string& path) {
  // Once here rather than in every child.
  PrepareStepReading();
  const ChildAnswer answer = RunInChild([&](ChildChannel& channel) { ReadStepFileInChild(path, channel); });
  StepDocument document = Outcome(answer);
  // What the read said before it began comes first among its warnings.
  std::vector<std::string> notices;
  for (const ChildFrame& frame : answer.frames)
    if (frame.kind == step_answer::kNotice) notices.push_back(frame.bytes);
  document.warnings.insert(document.warnings.begin(), notices.begin(), notices.end());
  CheckNesting(document);
  return document;
}

}  // namespace sim
