/*
 * Runs the parse and the transfer of a STEP import into an XDE document and turns a failing step
 * into a StepReadError with a reason. ReadStepText parses text held in memory into the reader's
 * model and returns the warnings JudgeTheReadersRecord gives; TransferStepText then transfers that
 * model's roots into the document. FirstEntityNotRead reports the first entity whose parse check
 * failed.
 */
#include "sim/step/child/XdeReaderSteps.h"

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

#include "sim/step/StepReadError.h"
#include "sim/step/ViewStreamBuffer.h"
#include "sim/step/child/StepDroppedComponents.h"
#include "sim/step/child/StepEntityLabel.h"
#include "sim/step/child/StepExternalDocuments.h"
#include "sim/step/child/StepNoShapeReason.h"
#include "sim/step/child/StepReaderRecord.h"

namespace simstep {
namespace {

std::string FirstFail(const Handle(Interface_Check)& check) {
  // Only the first fail is used; a null check or one without fails gives empty.
  return !check.IsNull() && check->NbFails() > 0 ? std::string(check->CFail(1)) : std::string();
}

std::string Described(const Handle(Interface_InterfaceModel)& model, int number) {
  return StepEntityLabel(model, model->Value(number));
}

// The first entity whose transfer failed, and why.
std::string FirstEntityNotTransferred(const Handle(XSControl_WorkSession)& session) {
  const Handle(Interface_InterfaceModel) model = session->Model();
  // False lists warnings too, but only a check with a fail is used.
  Interface_CheckIterator checks = session->TransferReader()->TransientProcess()->CheckList(false);
  for (checks.Start(); checks.More(); checks.Next()) {
    const std::string why = FirstFail(checks.Value());
    // A check whose number is 0 is tied to no entity of the model and is passed over.
    if (!why.empty() && checks.Number() > 0) return StepCannotTake(Described(model, checks.Number()), why);
  }
  return {};
}

}  // namespace

std::vector<std::string> ReadStepText(STEPCAFControl_Reader& reader, std::string_view text, const std::string& name) {
  ViewStreamBuffer buffer(text);
  std::istream stream(&buffer);
  const Handle(XSControl_WorkSession) session = reader.ChangeReader().WS();
  // The name is what the reader records as the file's name.
  const IFSelect_ReturnStatus status = reader.ChangeReader().ReadStream(name.c_str(), stream);
  // What the reader could not parse it records and leaves out.
  std::string why = session->Model().IsNull() ? "" : FirstFail(session->Model()->GlobalCheck(true));
  if (why.empty() && status == IFSelect_RetError) why = "it could not read the text it was given";
  if (why.empty() && status == IFSelect_RetFail) why = "its parser gave up on the text";
  // A done status without a model is still a failure.
  if (why.empty() && (status != IFSelect_RetDone || session->Model().IsNull())) why = "it made no model of the text";
  if (!why.empty()) throw StepReadError("the STEP reader could not read the file: " + why);
  // Reached only when the parse raised no fail and gave a done status and a model.
  return JudgeTheReadersRecord(reader.ChangeReader());
}

std::string FirstEntityNotRead(STEPCAFControl_Reader& reader) {
  const Handle(Interface_InterfaceModel) model = reader.ChangeReader().WS()->Model();
  if (model.IsNull()) return {};
  // Entities are checked in number order; the first with a fail is the one reported.
  for (int number = 1; number <= model->NbEntities(); ++number)
    if (const std::string why = FirstFail(model->Check(number, true)); !why.empty())
      return Described(model, number) + ": " + why;
  return {};
}

std::vector<std::string> TransferStepText(STEPCAFControl_Reader& reader, const Handle(TDocStd_Document)& doc) {
  // The reader transfers the shapes of the file's products; loose entities
  // alone give it nothing to start from.
  if (reader.NbRootsForTransfer() == 0) {
    // Without roots the transfer would start from nothing, so reading stops here.
    throw StepReadError(
        "the STEP file holds no product with a shape (a PRODUCT_DEFINITION whose shape a "
        "SHAPE_DEFINITION_REPRESENTATION gives), so there is nothing to read");
  }
  // External documents are left out before the transfer, and the warnings saying so are returned.
  std::vector<std::string> warnings = LeaveOutExternalDocuments(reader);
  Handle(TDocStd_Document) target = doc;
  if (reader.Transfer(target)) {
    // Checked only after a transfer that succeeded.
    RefuseDroppedComponents(reader.ChangeReader());
    return warnings;
  }
  // It fails only where it made no shape at all.
  const std::string culprit = FirstEntityNotTransferred(reader.ChangeReader().WS());
  // An entity's own fail is named first; only when none has one is a general reason given.
  throw StepReadError(culprit.empty() ? WhyTheTransferMadeNoShape(reader.ChangeReader()) : culprit);
}

}  // namespace simstep
