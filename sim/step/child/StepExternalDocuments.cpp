#include "sim/step/child/StepExternalDocuments.h"

#include <Interface_EntityIterator.hxx>
#include <Interface_Graph.hxx>
#include <Interface_InterfaceModel.hxx>
#include <STEPCAFControl_ExternFile.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <StepAP214_AppliedDocumentReference.hxx>
#include <StepAP214_AppliedExternalIdentificationAssignment.hxx>
#include <StepAP214_HArray1OfDocumentReferenceItem.hxx>
#include <StepBasic_Document.hxx>
#include <StepBasic_ExternalIdentificationAssignment.hxx>
#include <StepBasic_ExternalSource.hxx>
#include <StepBasic_HArray1OfDocument.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionWithAssociatedDocuments.hxx>
#include <StepBasic_SourceItem.hxx>
#include <StepData_SelectNamed.hxx>
#include <TCollection_HAsciiString.hxx>
#include <XSControl_WorkSession.hxx>

#include <set>

#include "sim/step/child/StepEntityLabel.h"

namespace simstep {
namespace {

using ExternFiles = NCollection_DataMap<TCollection_AsciiString, Handle(STEPCAFControl_ExternFile)>;

// The kind of a select member that holds a text.
constexpr int kTextKind = 6;

std::string Text(const Handle(TCollection_HAsciiString)& text) { return text.IsNull() ? "" : text->ToCString(); }

// The identifier an external identification's source gives, when it is a text.
std::string SourceIdentifier(const Handle(StepBasic_ExternalIdentificationAssignment)& assignment) {
  if (assignment->Source().IsNull()) return {};
  const auto named = Handle(StepData_SelectNamed)::DownCast(assignment->Source()->SourceId().Value());
  return !named.IsNull() && named->Kind() == kTextKind && named->String() ? named->String() : "";
}

// Every name the reader may know a document by: a document's id or name,
// or the id an external identification assigns it, or its source's.
std::vector<std::string> NamesGivenBy(const Handle(Standard_Transient)& entity) {
  if (const auto document = Handle(StepBasic_Document)::DownCast(entity); !document.IsNull())
    return {Text(document->Id()), Text(document->Name())};
  const auto assignment = Handle(StepBasic_ExternalIdentificationAssignment)::DownCast(entity);
  if (assignment.IsNull()) return {};
  return {Text(assignment->AssignedId()), SourceIdentifier(assignment)};
}

// The reader keeps each document it read by the name it found it by, and
// one it holds it does not read again: held from the start as a document
// that could not be read, it makes no shape, and the product keeps the
// shape the model gives it.
void HoldAsUnread(ExternFiles& files, const std::string& name) {
  const TCollection_AsciiString key(name.c_str());
  if (name.empty() || files.IsBound(key)) return;
  Handle(STEPCAFControl_ExternFile) file = new STEPCAFControl_ExternFile;
  file->SetName(new TCollection_HAsciiString(key));
  file->SetLoadStatus(IFSelect_RetVoid);
  file->SetTransferStatus(false);
  files.Bind(key, file);
}

// The file a document stands for, as the reader finds it: the id an
// external identification assigns it (not one that is an entity's name,
// "#71"), else the identifier of that identification's source, else the
// document's own id or name. The reader then looks on disk for the file
// and takes the document's own id where the first is not there; nothing
// is looked for here, so the file named first is the one the user hears of.
std::string FileNamedBy(const Interface_Graph& graph, const Handle(StepBasic_Document)& document) {
  for (Interface_EntityIterator up = graph.Sharings(document); up.More(); up.Next()) {
    const auto assignment = Handle(StepAP214_AppliedExternalIdentificationAssignment)::DownCast(up.Value());
    if (assignment.IsNull()) continue;
    if (const std::string id = Text(assignment->AssignedId()); !id.empty() && id[0] != '#') return id;
    if (std::string source = SourceIdentifier(assignment); !source.empty()) return source;
    break;
  }
  const std::string id = Text(document->Id());
  return id.empty() ? Text(document->Name()) : id;
}

bool RefersToAProduct(const Handle(StepAP214_AppliedDocumentReference)& reference) {
  const Handle(StepAP214_HArray1OfDocumentReferenceItem) items = reference->Items();
  if (items.IsNull()) return false;
  for (int i = items->Lower(); i <= items->Upper(); ++i)
    if (!Handle(StepBasic_ProductDefinition)::DownCast(items->Value(i).Value()).IsNull()) return true;
  return false;
}

// The documents the reader would read for the entity: the files an
// entity's product definition names, or the one a reference applies to
// one.
std::vector<std::string> DocumentsNamedBy(const Interface_Graph& graph, const Handle(Standard_Transient)& entity) {
  std::vector<std::string> names;
  if (const auto product = Handle(StepBasic_ProductDefinitionWithAssociatedDocuments)::DownCast(entity);
      !product.IsNull() && !product->DocIds().IsNull()) {
    for (int i = 1; i <= product->NbDocIds(); ++i)
      if (const Handle(StepBasic_Document) document = product->DocIdsValue(i); !document.IsNull())
        names.push_back(Text(document->Name()));
  }
  if (const auto reference = Handle(StepAP214_AppliedDocumentReference)::DownCast(entity);
      !reference.IsNull() && !reference->AssignedDocument().IsNull() && RefersToAProduct(reference)) {
    names.push_back(FileNamedBy(graph, reference->AssignedDocument()));
  }
  return names;
}

// The reader takes a reference to a document file as one to read, and
// before it reads it, looks on disk whether the file the reference names
// is there (by the model's folder, or as the absolute path it is): a call
// on any path the file names, 10,000 for 10,000 references. A reference
// without its document is none it takes: its transfer finds no document
// file to look for. The graph the transfer walks is made again without it.
void DetachDocuments(const Handle(XSControl_WorkSession)& session,
                     const std::vector<Handle(StepAP214_AppliedDocumentReference)>& references) {
  for (const Handle(StepAP214_AppliedDocumentReference)& reference : references)
    reference->SetAssignedDocument(Handle(StepBasic_Document)());
  if (!references.empty()) session->ComputeGraph(true);
}

}  // namespace

std::vector<std::string> LeaveOutExternalDocuments(STEPCAFControl_Reader& reader) {
  const Handle(XSControl_WorkSession) session = reader.ChangeReader().WS();
  const Handle(Interface_InterfaceModel) model = session->Model();
  const Interface_Graph& graph = session->Graph();
  // The reader gives its table of documents only to look at.
  auto& files = const_cast<ExternFiles&>(reader.ExternFiles());
  std::vector<std::string> warnings;
  std::set<std::string> said;
  std::vector<Handle(StepAP214_AppliedDocumentReference)> references;
  for (int number = 1; number <= model->NbEntities(); ++number) {
    const Handle(Standard_Transient) entity = model->Value(number);
    if (const auto reference = Handle(StepAP214_AppliedDocumentReference)::DownCast(entity); !reference.IsNull())
      references.push_back(reference);
    for (const std::string& name : NamesGivenBy(entity)) HoldAsUnread(files, name);
    for (const std::string& name : DocumentsNamedBy(graph, entity)) {
      if (name.empty()) continue;
      std::string warning = "the external document \"" + name + "\" named by " + StepEntityLabel(model, entity) +
                            " was not read: only the model's own file is read";
      if (said.insert(warning).second) warnings.push_back(std::move(warning));
    }
  }
  DetachDocuments(session, references);
  return warnings;
}

}  // namespace simstep
