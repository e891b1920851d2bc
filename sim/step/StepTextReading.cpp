#include "sim/step/StepTextReading.h"

#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <Interface_InterfaceModel.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDocStd_Document.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include <istream>

#include "sim/creo/GeomError.h"
#include "sim/step/StepEntityLabel.h"
#include "sim/step/StepExternalDocuments.h"
#include "sim/step/StepNoShapeReason.h"
#include "sim/step/StepTransferReach.h"
#include "sim/step/ViewStreamBuffer.h"

namespace sim {
namespace {

std::string FirstFail(const Handle(Interface_Check)& check) {
  return !check.IsNull() && check->NbFails() > 0 ? std::string(check->CFail(1)) : std::string();
}

std::string Described(const Handle(Interface_InterfaceModel)& model, int number) {
  return StepEntityLabel(model, model->Value(number));
}

std::string CannotTake(const Handle(Interface_InterfaceModel)& model, int number, const std::string& why) {
  return "the STEP reader cannot take " + Described(model, number) + (why.empty() ? "" : ": " + why);
}

// The first entity whose transfer failed, and why.
std::string FirstEntityNotTransferred(const Handle(XSControl_WorkSession)& session) {
  const Handle(Interface_InterfaceModel) model = session->Model();
  Interface_CheckIterator checks = session->TransferReader()->TransientProcess()->CheckList(false);
  for (checks.Start(); checks.More(); checks.Next()) {
    const std::string why = FirstFail(checks.Value());
    if (!why.empty() && checks.Number() > 0) return CannotTake(model, checks.Number(), why);
  }
  return {};
}

// A failure the reader records when it leaves a reference or a list of an
// entity empty ($ where the entity needs one, a reference of the wrong
// type): a transfer that follows such a null may fault on it.
bool LeavesANull(const std::string& why) {
  static constexpr std::string_view kSigns[] = {"not an Entity",        "Entity has illegal type",
                                                "Unresolved reference", "does not match SELECT clause",
                                                "not a LIST",           ") absent"};
  for (const std::string_view sign : kSigns)
    if (why.find(sign) != std::string::npos) return true;
  return false;
}

// The entities the reader could not read whole: a null that the transfer
// follows refuses the file; anything else is left out, as nothing of the
// file's shapes refers to it. What the transfer follows is found only when
// some entity failed.
std::vector<std::string> EntitiesLeftOut(STEPControl_Reader& reader) {
  const Handle(Interface_InterfaceModel) model = reader.WS()->Model();
  std::vector<bool> followed;
  std::vector<std::string> leftOut;
  for (int number = 1; number <= model->NbEntities(); ++number) {
    const Handle(Interface_Check) check = model->Check(number, true);
    if (check.IsNull() || check->NbFails() == 0) continue;
    if (followed.empty()) followed = EntitiesTheTransferFollows(reader);
    if (!followed[static_cast<std::size_t>(number)]) {
      leftOut.push_back(Described(model, number) + " left out: " + FirstFail(check));
      continue;
    }
    for (int i = 1; i <= check->NbFails(); ++i)
      if (const std::string why = check->CFail(i); LeavesANull(why)) throw GeomError(CannotTake(model, number, why));
  }
  return leftOut;
}

}  // namespace

std::vector<std::string> ReadStepText(STEPCAFControl_Reader& reader, std::string_view text, const std::string& name) {
  ViewStreamBuffer buffer(text);
  std::istream stream(&buffer);
  const Handle(XSControl_WorkSession) session = reader.ChangeReader().WS();
  const IFSelect_ReturnStatus status = reader.ChangeReader().ReadStream(name.c_str(), stream);
  // What the reader could not parse it records and leaves out.
  std::string why = session->Model().IsNull() ? "" : FirstFail(session->Model()->GlobalCheck(true));
  if (why.empty() && status == IFSelect_RetError) why = "it could not read the text it was given";
  if (why.empty() && status == IFSelect_RetFail) why = "its parser gave up on the text";
  if (why.empty() && (status != IFSelect_RetDone || session->Model().IsNull())) why = "it made no model of the text";
  if (!why.empty()) throw GeomError("the STEP reader could not read the file: " + why);
  return EntitiesLeftOut(reader.ChangeReader());
}

std::string FirstEntityNotRead(STEPCAFControl_Reader& reader) {
  const Handle(Interface_InterfaceModel) model = reader.ChangeReader().WS()->Model();
  if (model.IsNull()) return {};
  for (int number = 1; number <= model->NbEntities(); ++number)
    if (const std::string why = FirstFail(model->Check(number, true)); !why.empty())
      return Described(model, number) + ": " + why;
  return {};
}

std::vector<std::string> TransferStepText(STEPCAFControl_Reader& reader, const Handle(TDocStd_Document)& doc) {
  // The reader transfers the shapes of the file's products; loose entities
  // alone give it nothing to start from.
  if (reader.NbRootsForTransfer() == 0) {
    throw GeomError(
        "the STEP file holds no product with a shape (a PRODUCT_DEFINITION whose shape a "
        "SHAPE_DEFINITION_REPRESENTATION gives), so there is nothing to read");
  }
  std::vector<std::string> warnings = LeaveOutExternalDocuments(reader);
  Handle(TDocStd_Document) target = doc;
  if (reader.Transfer(target)) return warnings;
  // It fails only where it made no shape at all.
  const std::string culprit = FirstEntityNotTransferred(reader.ChangeReader().WS());
  throw GeomError(culprit.empty() ? WhyTheTransferMadeNoShape(reader.ChangeReader()) : culprit);
}

}  // namespace sim
