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
#include "sim/step/ViewStreamBuffer.h"

namespace sim {
namespace {

std::string FirstFail(const Handle(Interface_Check)& check) {
  return !check.IsNull() && check->NbFails() > 0 ? std::string(check->CFail(1)) : std::string();
}

// "#29 VECTOR", as the reader numbers and types it.
std::string Described(const Handle(Interface_InterfaceModel)& model, int number) {
  const Handle(Standard_Transient)& entity = model->Value(number);
  const Handle(TCollection_HAsciiString) label = model->StringLabel(entity);
  return (label.IsNull() ? "#?" : std::string(label->ToCString())) + " " + model->TypeName(entity, false);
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
// type): its transfer follows such a null, so the file goes no further.
bool LeavesANull(const std::string& why) {
  static constexpr std::string_view kSigns[] = {"not an Entity",        "Entity has illegal type",
                                                "Unresolved reference", "does not match SELECT clause",
                                                "not a LIST",           ") absent"};
  for (const std::string_view sign : kSigns)
    if (why.find(sign) != std::string::npos) return true;
  return false;
}

// The first entity the reader recorded a failure of that `accepts` in its
// read, as "#29 VECTOR: why"; empty when none.
std::string FirstEntityFailing(const Handle(Interface_InterfaceModel)& model, bool (*accepts)(const std::string&)) {
  for (int number = 1; number <= model->NbEntities(); ++number) {
    const Handle(Interface_Check) check = model->Check(number, true);
    if (check.IsNull()) continue;
    for (int i = 1; i <= check->NbFails(); ++i)
      if (const std::string why = check->CFail(i); accepts(why)) return Described(model, number) + ": " + why;
  }
  return {};
}

}  // namespace

void ReadStepText(STEPCAFControl_Reader& reader, std::string_view text, const std::string& name) {
  ViewStreamBuffer buffer(text);
  std::istream stream(&buffer);
  const Handle(XSControl_WorkSession) session = reader.ChangeReader().WS();
  const IFSelect_ReturnStatus status = reader.ChangeReader().ReadStream(name.c_str(), stream);
  if (status != IFSelect_RetDone || session->Model().IsNull()) throw GeomError("the STEP reader could not read the file");
  // What the reader could not parse it records and leaves out.
  if (const std::string why = FirstFail(session->Model()->GlobalCheck(true)); !why.empty())
    throw GeomError("the STEP reader could not read the file: " + why);
  if (const std::string culprit = FirstEntityFailing(session->Model(), LeavesANull); !culprit.empty())
    throw GeomError("the STEP reader cannot take " + culprit);
}

std::string FirstEntityNotRead(STEPCAFControl_Reader& reader) {
  const Handle(Interface_InterfaceModel) model = reader.ChangeReader().WS()->Model();
  return model.IsNull() ? std::string() : FirstEntityFailing(model, [](const std::string&) { return true; });
}

void TransferStepText(STEPCAFControl_Reader& reader, const Handle(TDocStd_Document)& doc) {
  // The reader transfers the shapes of the file's products; loose entities
  // alone give it nothing to start from.
  if (reader.NbRootsForTransfer() == 0) {
    throw GeomError(
        "the STEP file holds no product with a shape (a PRODUCT_DEFINITION whose shape a "
        "SHAPE_DEFINITION_REPRESENTATION gives), so there is nothing to read");
  }
  Handle(TDocStd_Document) target = doc;
  if (reader.Transfer(target)) return;
  const std::string culprit = FirstEntityNotTransferred(reader.ChangeReader().WS());
  throw GeomError(culprit.empty() ? "the STEP reader could not transfer the file" : culprit);
}

}  // namespace sim
