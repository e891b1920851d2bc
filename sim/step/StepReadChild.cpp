#include "sim/step/StepReadChild.h"

#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <Standard_Failure.hxx>
#include <Standard_OutOfMemory.hxx>
#include <TCollection_AsciiString.hxx>

#include <cstdlib>
#include <new>
#include <string_view>

#ifdef QX_SANITIZED
#include <sanitizer/asan_interface.h>
#endif

#include "sim/creo/GeomError.h"
#include "sim/step/StepDocumentWire.h"
#include "sim/step/StepFileRead.h"

namespace sim {
namespace {

// Where the out-of-memory answer goes, from wherever memory runs out.
ChildChannel* answerChannel = nullptr;

[[noreturn]] void OutOfMemory() {
  if (answerChannel) answerChannel->Send(step_answer::kOutOfMemory, {});
  ::_exit(0);
}

// The reader catches its own failures, a lack of memory among them, and
// says so only in its messages; it may then go on and fault.
class MemoryWatch : public Message_Printer {
 protected:
  void send(const TCollection_AsciiString& text, const Message_Gravity) const override {
    const std::string_view said(text.ToCString(), static_cast<std::size_t>(text.Length()));
    for (const std::string_view sign : {"Standard_OutOfMemory", "malloc failed", "bad_alloc"})
      if (said.find(sign) != std::string_view::npos) OutOfMemory();
  }
};

void WatchMemory() {
  std::set_new_handler([] { OutOfMemory(); });
  Message::DefaultMessenger()->AddPrinter(new MemoryWatch);
}

// The test hook (see the header).
void FailAsAsked(ChildChannel& channel) {
  const char* fault = std::getenv("QX_SIM_STEP_READER_FAULT");
  if (!fault || !*fault) return;
  const std::string_view asked(fault);
  if (asked == "exit") ::_exit(3);
  if (asked == "memory") OutOfMemory();
  if (asked == "cut") {
    channel.Send(step_answer::kDocument, "qx-step-doc");
    ::_exit(0);
  }
#ifdef QX_SANITIZED
  if (asked == "sanitizer") {
    // A report as the sanitizer makes one of a bad read: the child ends by it.
    char byte = 0;
    __asan_report_error(__builtin_return_address(0), __builtin_frame_address(0), &byte, &byte, 0, 1);
  }
#endif
  if (asked == "hang") {
    for (;;) ::pause();
  }
  for (int signal = 1; signal < NSIG; ++signal) {
    const char* name = ::sigabbrev_np(signal);
    if (!name || asked != std::string("SIG") + name) continue;
    // A fault ends the process plainly, as the reader's would without a
    // sanitizer's handler to report it; any other signal meets the handler
    // the child has for it.
    if (IsFaultSignal(signal)) ::signal(signal, SIG_DFL);
    ::raise(signal);
  }
}

}  // namespace

void ReadStepFileInChild(const std::string& path, ChildChannel& channel) {
  answerChannel = &channel;
  PrepareStepReading();
  WatchMemory();
  FailAsAsked(channel);
  std::string answer;
  try {
    StepReadListener listener;
    listener.notice = [&](const std::string& warning) { channel.Send(step_answer::kNotice, warning); };
    listener.beforeTransfer = [&](const std::string& entity) { channel.Send(step_answer::kNotRead, entity); };
    const StepReadResult result = ReadStepFileHere(path, listener);
    answer = EncodeStepDocument(result);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  } catch (const Standard_OutOfMemory&) {
    OutOfMemory();
  } catch (const std::exception& error) {
    channel.Send(step_answer::kRefused, error.what());
    return;
  } catch (const Standard_Failure& failure) {
    const char* message = failure.GetMessageString();
    channel.Send(step_answer::kRefused, std::string("the STEP reader failed: ") + failure.DynamicType()->Name() +
                                            (message && *message ? std::string(": ") + message : ""));
    return;
  }
  channel.Send(step_answer::kDocument, answer);
}

}  // namespace sim
