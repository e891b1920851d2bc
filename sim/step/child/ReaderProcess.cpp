#include "sim/step/child/ReaderProcess.h"

#include <Standard_Failure.hxx>

#include "sim/step/ReaderFrames.h"
#include "sim/step/StepDocumentWire.h"
#include "sim/step/StepReadError.h"
#include "sim/step/child/ReaderMemory.h"
#include "sim/step/child/ReaderRoad.h"
#include "sim/step/child/ReaderTestFaults.h"

namespace simstep {

void ReadStepFileInChild(int fd, const std::string& path, const StepImportRules& rules,
                         simcommon::ChildChannel& channel) {
  WatchMemoryInReader(channel);
  FailAsTestsAsk(channel);
  std::string answer;
  try {
    // The reader's environment and tables are made here, in its process.
    PrepareStepReading();
    StepReadListener listener;
    listener.notice = [&](const std::string& warning) { channel.Send(step_answer::kNotice, warning); };
    listener.beforeTransfer = [&](const std::string& entity) { channel.Send(step_answer::kNotRead, entity); };
    answer = EncodeStepDocument(ReadStepFileHere(fd, path, rules, listener));
  } catch (const std::exception& error) {
    ExitReaderIfOutOfMemory();
    channel.Send(step_answer::kRefused, error.what());
    return;
  } catch (const Standard_Failure& failure) {
    ExitReaderIfOutOfMemory();
    const char* message = failure.GetMessageString();
    channel.Send(step_answer::kRefused, std::string("the STEP reader failed: ") + failure.DynamicType()->Name() +
                                            (message && *message ? std::string(": ") + message : ""));
    return;
  }
  // A reader that ran short may have caught it and gone on: what it made
  // may lack what the memory was for.
  ExitReaderIfOutOfMemory();
  ReportAsTestsAsk(channel);
  channel.Send(step_answer::kDocument, answer);
}

}  // namespace simstep
