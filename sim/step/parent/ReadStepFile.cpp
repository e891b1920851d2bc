#include "sim/step/parent/ReadStepFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/TextConversion.h"
#include "sim/common/ChildRun.h"
#include "sim/common/Descriptor.h"
#include "sim/common/HandledOutOfMemory.h"
#include "sim/step/AssemblyNesting.h"
#include "sim/step/NestingDepth.h"
#include "sim/step/ReaderFrames.h"
#include "sim/step/StepDocumentWire.h"
#include "sim/step/StepReadError.h"
#include "sim/step/child/ReaderProcess.h"

namespace simstep {
namespace {

constexpr const char* kOutOfMemory = "out of memory reading the STEP file";

// The most the reader's answer may take: far more than any model a session
// holds, and still short of what would exhaust this process.
constexpr int kAnswerGigabytes = 4;
constexpr std::uint64_t kAnswerBound = std::uint64_t{kAnswerGigabytes} << 30;

// The model, opened once: the reader's process reads this descriptor, so
// that what it reads is the regular file checked here, whatever the path
// names by then. Opening never waits (a FIFO planted at the path).
class ModelFile {
 public:
  explicit ModelFile(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
    if (fd_.Get() < 0) throw StepReadError(std::string("cannot open the STEP file: ") + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd_.Get(), &st) != 0 || !S_ISREG(st.st_mode)) throw StepReadError("the STEP file is not a regular file");
  }
  int Get() const { return fd_.Get(); }

 private:
  simcommon::Descriptor fd_;
};

// The products as the session will make them: none may contain itself, and
// the top assembly made for several products side by side adds a level to
// those the file's check counted.
void CheckNesting(const StepDocument& document, std::size_t depthLimit) {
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
    throw StepReadError(AssemblyContainsItself(names));
  }
  if (nesting.depth > depthLimit)
    throw StepReadError(
        AssemblyTooDeep(platform::ToUtf8(document.products[nesting.deepest].name), nesting.depth, depthLimit));
}

// What the reader's process said, taken frame by frame as it comes: the
// notices passed on at once, the rest kept for the outcome.
class ReaderAnswer {
 public:
  explicit ReaderAnswer(const StepNoticeSink& notice) : notice_(notice) {}

  void Take(simcommon::ChildFrame&& frame) {
    last_ = frame.kind;
    if (frame.kind == step_answer::kNotice) {
      if (notice_) notice_(frame.bytes);
    } else if (frame.kind == step_answer::kNotRead) {
      notRead_ = std::move(frame.bytes);
    } else {
      final_ = std::move(frame.bytes);
    }
  }

  char Last() const { return last_; }
  // A document or a refusal, as the last frame.
  bool Whole() const { return last_ == step_answer::kDocument || last_ == step_answer::kRefused; }
  const std::string& Final() const { return final_; }
  void Drop() { std::string().swap(final_); }

  // What the reader could not read whole before the transfer it ended in.
  std::string AfterNotRead() const { return notRead_.empty() ? std::string() : ", after it could not read " + notRead_; }

 private:
  const StepNoticeSink& notice_;
  char last_ = 0;
  std::string notRead_;
  std::string final_;
};

// The line for a reader that a signal ended: a fault is a crash; SIGKILL,
// which this process did not send, is most often the system out of memory;
// any other signal ended it.
std::string EndedBySignal(const simcommon::ChildEnd& end, const ReaderAnswer& answer) {
  const std::string name = simcommon::SignalName(end.signal);
  if (simcommon::IsFaultSignal(end.signal))
    return "the STEP reader crashed (" + name + (end.coreWithheld ? ", no core file written" : "") + ")" +
           answer.AfterNotRead();
  if (end.signal == SIGKILL) return "the STEP reader was killed (SIGKILL); the system may have run out of memory";
  return "the STEP reader was ended by " + name;
}

// The line that says why the child's end gave no document; empty when it
// gave one (or a refusal, which the caller says).
std::string Problem(const simcommon::ChildEnd& end, const ReaderAnswer& answer) {
  using Way = simcommon::ChildEnd::Way;
  switch (end.way) {
    case Way::kNotStarted:
      return end.error == ENOMEM ? kOutOfMemory
                                 : "cannot start the STEP reader: " + std::string(std::strerror(end.error));
    // This process ended the reader for a reason of its own: that reason,
    // not the kill, is what happened.
    case Way::kAnswerTooLarge:
      return "the STEP reader's answer is larger than the " + std::to_string(kAnswerGigabytes) +
             " GB the session takes; the reader was ended";
    case Way::kAnswerUnreadable:
      return "the STEP reader's answer could not be read (" + std::string(std::strerror(end.error)) +
             "); the reader was ended";
    case Way::kExited:
    case Way::kSignalled:
    case Way::kReapedElsewhere:
      break;
  }
  // A fault after the child said that memory ran out is that lack of memory.
  if (answer.Last() == step_answer::kOutOfMemory && !end.cut) return kOutOfMemory;
  if (end.way == Way::kSignalled) return EndedBySignal(end, answer);
  // Where someone else took the child's end (SIGCHLD ignored, or a handler
  // that reaps every child), a whole answer is its end: it is the last
  // thing the child does.
  const bool exitedWell = end.way == Way::kReapedElsewhere || end.status == 0;
  if (!end.cut && exitedWell && answer.Whole()) return {};
  const std::string ended = end.way == Way::kExited ? "exit status " + std::to_string(end.status)
                                                    : "its exit status was taken elsewhere";
  return "the STEP reader ended without a whole answer (" + ended + ")" + answer.AfterNotRead();
}

StepDocument Read(const std::string& path, const StepImportRules& rules, const StepNoticeSink& notice) {
  const ModelFile file(path);
  ReaderAnswer answer(notice);
  const simcommon::ChildEnd end = simcommon::RunInChild(
      [&](simcommon::ChildChannel& channel) { ReadStepFileInChild(file.Get(), path, rules, channel); },
      [&](simcommon::ChildFrame&& frame) { answer.Take(std::move(frame)); }, kAnswerBound, {file.Get()});
  if (const std::string problem = Problem(end, answer); !problem.empty()) throw StepReadError(problem);
  if (answer.Last() == step_answer::kRefused) throw StepReadError(answer.Final());
  StepDocument document = DecodeStepDocument(answer.Final());
  answer.Drop();
  CheckNesting(document, rules.assemblyDepthLimit);
  return document;
}

}  // namespace

StepDocument ReadStepFile(const std::string& path, const StepImportRules& rules, const StepNoticeSink& notice) {
  // Memory may run out here too, taking the answer or making its shapes:
  // that is said as it is, never as a fault of the file.
  try {
    return Read(path, rules, notice);
  } catch (...) {
    if (simcommon::HandlingOutOfMemory()) throw StepReadError(kOutOfMemory);
    throw;
  }
}

}  // namespace simstep
