/*
 * Runs the read in the child process and answers over the channel with one final frame: the
 * encoded document, a one-line refusal, or out of memory. A lack of memory is caught by the new
 * handler, by a printer that scans the reader's messages, and by the catch clauses, and each ends
 * in OutOfMemory. Notices and the entity not read whole are sent as they arise, before the final
 * frame.
 */
#include "sim/step/StepReadChild.h"

#include <unistd.h>

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <Standard_Failure.hxx>
#include <Standard_OutOfMemory.hxx>
#include <TCollection_AsciiString.hxx>

#include <new>
#include <string_view>

#include "sim/creo/GeomError.h"
#include "sim/step/StepDocumentWire.h"
#include "sim/step/StepFileRead.h"
#include "sim/step/StepReaderFault.h"

namespace sim {
namespace {

// Where the out-of-memory answer goes, from wherever memory runs out.
ChildChannel* answerChannel = nullptr;

// Sends the answer, then leaves by _exit with status 0, skipping destructors and atexit handlers
// that might allocate.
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
    // Any message that names an allocation failure ends the process at once, whatever its gravity.
    for (const std::string_view sign : {"Standard_OutOfMemory", "malloc failed", "bad_alloc"})
      if (said.find(sign) != std::string_view::npos) OutOfMemory();
  }
};

void WatchMemory() {
  std::set_new_handler([] { OutOfMemory(); });
  Message::DefaultMessenger()->AddPrinter(new MemoryWatch);
}

}  // namespace

void ReadStepFileInChild(int fd, const std::string& path, ChildChannel& channel) {
  // Set first, so that a shortage anywhere later has a channel to answer on.
  answerChannel = &channel;
  PrepareStepReading();
  WatchMemory();
  FailAsTestsAsk(channel, OutOfMemory);
  std::string answer;
  try {
    StepReadListener listener;
    listener.notice = [&](const std::string& warning) { channel.Send(step_answer::kNotice, warning); };
    listener.beforeTransfer = [&](const std::string& entity) { channel.Send(step_answer::kNotRead, entity); };
    const StepReadResult result = ReadStepFileHere(fd, path, listener);
    answer = EncodeStepDocument(result);
  } catch (const std::bad_alloc&) {
    // Caught ahead of std::exception, from which bad_alloc derives, so a shortage is never sent as
    // a refusal.
    OutOfMemory();
  } catch (const Standard_OutOfMemory&) {
    OutOfMemory();
  } catch (const std::exception& error) {
    channel.Send(step_answer::kRefused, error.what());
    return;
  } catch (const Standard_Failure& failure) {
    // The refusal line is the failure's type name, followed by its message when that is non-empty.
    const char* message = failure.GetMessageString();
    channel.Send(step_answer::kRefused, std::string("the STEP reader failed: ") + failure.DynamicType()->Name() +
                                            (message && *message ? std::string(": ") + message : ""));
    return;
  }
  // Reached only when the read and its encoding both succeeded, since each refusal returns first.
  channel.Send(step_answer::kDocument, answer);
}

}  // namespace sim
