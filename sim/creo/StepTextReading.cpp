/*
 * Reads STEP text from memory into OpenCASCADE's reader and transfers it into a document, running
 * each call under StepFaultGuard. When a guarded read or transfer faults, the model the reader has
 * built so far is searched for the entity to blame, and the error names it as "#id TYPE" through
 * Described and CannotTake. When nothing faults, the reader's own status and its checks decide the
 * outcome. ReadStepText comes before TransferStepText on the same reader, because the transfer and
 * its culprit search work on the session model that the read leaves behind.
 */
#include "sim/creo/StepTextReading.h"

#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <Interface_CheckTool.hxx>
#include <Interface_InterfaceModel.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDocStd_Document.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include <istream>
#include <optional>
#include <streambuf>

#include "sim/creo/GeomError.h"
#include "sim/creo/StepFaultGuard.h"

namespace sim {
namespace {

// The text as a stream, without a copy of it.
class TextBuffer : public std::streambuf {
 public:
  // The get area spans the caller's text, so that text must stay alive as long as the buffer and
  // any stream over it.
  explicit TextBuffer(std::string_view text) {
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
  }

 protected:
  // Offsets are counted from the start of the text; e.g. for 100 characters, -10 from the end
  // gives 90, while +1 from the end gives 101 and is refused with -1. The open mode is ignored
  // because only a get area exists.
  pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode) override {
    const off_type base = from == std::ios_base::beg ? 0 : from == std::ios_base::cur ? gptr() - eback() : egptr() - eback();
    const off_type at = base + offset;
    if (at < 0 || at > egptr() - eback()) return pos_type(off_type(-1));
    setg(eback(), eback() + at, egptr());
    return pos_type(at);
  }
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
    // An absolute position is a seek from the beginning.
    return seekoff(off_type(position), std::ios_base::beg, which);
  }
};

std::string FirstFail(const Handle(Interface_Check)& check) {
  // Only the first failure message is kept (the list is 1-based); a null check or one without
  // failures gives an empty string.
  return !check.IsNull() && check->NbFails() > 0 ? std::string(check->CFail(1)) : std::string();
}

// "#29 VECTOR", as the reader numbers and types it.
std::string Described(const Handle(Interface_InterfaceModel)& model, int number) {
  // Entity numbers in the model are 1-based, as the loops below use them.
  const Handle(Standard_Transient)& entity = model->Value(number);
  const Handle(TCollection_HAsciiString) label = model->StringLabel(entity);
  // "#?" stands in for the label when the model holds none for the entity.
  return (label.IsNull() ? "#?" : std::string(label->ToCString())) + " " + model->TypeName(entity, false);
}

std::string CannotTake(const Handle(Interface_InterfaceModel)& model, int number, const std::string& why) {
  // Example: "the STEP reader cannot take #29 VECTOR: <why>"; an empty why drops the colon part.
  return "the STEP reader cannot take " + Described(model, number) + (why.empty() ? "" : ": " + why);
}

// The reader checks every entity after reading them; the entity whose
// check faulted, found by checking them one at a time.
std::string FaultedCheck(const Handle(Interface_InterfaceModel)& model, StepFaultGuard& guard) {
  // A read that faulted before it made a model leaves nothing to check.
  if (model.IsNull()) return {};
  Interface_CheckTool tool(model);
  for (int number = 1; number <= model->NbEntities(); ++number) {
    // Run yields a value only when the call faulted, so checking one entity at a time stops at the
    // first entity whose check faults.
    if (guard.Run([&] { tool.Check(number); })) {
      // The reader's own failure message for that entity is preferred over the generic wording.
      const std::string why = FirstFail(model->Check(number, true));
      return CannotTake(model, number, why.empty() ? "checking it faults" : why);
    }
  }
  return {};
}

// After a fault in the transfer, the entity to blame: the first the reader
// could not read whole, else the first whose transfer failed.
std::string FaultedTransfer(const Handle(XSControl_WorkSession)& session) {
  const Handle(Interface_InterfaceModel) model = session->Model();
  // First pass: failures recorded while reading an entity; only when there are none does the
  // second pass look at the transfer's check list.
  for (int number = 1; number <= model->NbEntities(); ++number) {
    if (std::string why = FirstFail(model->Check(number, true)); !why.empty()) return CannotTake(model, number, why);
  }
  Interface_CheckIterator checks = session->TransferReader()->TransientProcess()->CheckList(false);
  for (checks.Start(); checks.More(); checks.Next()) {
    const std::string why = FirstFail(checks.Value());
    // Entries without an entity number (0) are passed over, since CannotTake needs an entity to
    // name.
    if (!why.empty() && checks.Number() > 0) return CannotTake(model, checks.Number(), why);
  }
  return {};
}

}  // namespace

void ReadStepText(STEPCAFControl_Reader& reader, std::string_view text, const std::string& name,
                  StepFaultGuard& guard) {
  // status starts as void, so a read that faults before assigning it is not taken as done. The
  // session is taken before the read so it can be searched after a fault.
  TextBuffer buffer(text);
  std::istream stream(&buffer);
  IFSelect_ReturnStatus status = IFSelect_RetVoid;
  const Handle(XSControl_WorkSession) session = reader.ChangeReader().WS();
  const std::optional<std::string> failure = guard.Run([&] { status = reader.ChangeReader().ReadStream(name.c_str(), stream); });
  if (failure) {
    // After a fault, the entity checks are rerun one by one to name the culprit; when none is
    // found, the guard's message is used.
    const std::string culprit = FaultedCheck(session->Model(), guard);
    throw GeomError(culprit.empty() ? "the STEP reader failed: " + *failure : culprit);
  }
  // A done status is refused too when the reader left no model.
  if (status != IFSelect_RetDone || session->Model().IsNull()) throw GeomError("the STEP reader could not read the file");
  // What the reader could not parse it records and leaves out.
  if (const std::string why = FirstFail(session->Model()->GlobalCheck(true)); !why.empty())
    throw GeomError("the STEP reader could not read the file: " + why);
}

void TransferStepText(STEPCAFControl_Reader& reader, const Handle(TDocStd_Document)& doc, StepFaultGuard& guard) {
  bool transferred = false;
  Handle(TDocStd_Document) target = doc;
  const std::optional<std::string> failure = guard.Run([&] { transferred = reader.Transfer(target); });
  // A fault the reader carried on from (guard.Faulted()) counts as well, even when Run reports no
  // failure.
  if (failure || guard.Faulted()) {
    const std::string culprit = FaultedTransfer(reader.ChangeReader().WS());
    throw GeomError(!culprit.empty() ? culprit
                                     : "the STEP reader failed transferring the file" + (failure ? ": " + *failure : ""));
  }
  // A transfer that returns false without any fault is still an error.
  if (!transferred) throw GeomError("the STEP reader could not transfer the file");
}

}  // namespace sim
