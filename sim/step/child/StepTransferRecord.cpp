/*
 * Links the shapes and messages a finished STEP transfer left in the session back to file entities
 * and their products. Find fills made_ once, on its first call, from the transient process's
 * bindings; Describe and MadeFromSolid only read it, so calls made before the transfer ends see
 * nothing later bound. Notes walks the process's checks and, for each entity, joins
 * Describe(entity), Outcome and the messages into one text, finding the product with ProductOf.
 * ProductOf keeps every path it succeeds along in productOf_, so later searches stop early.
 */
#include "sim/step/child/StepTransferRecord.h"

#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <Interface_EntityIterator.hxx>
#include <Interface_Graph.hxx>
#include <Interface_InterfaceModel.hxx>
#include <StepBasic_Document.hxx>
#include <StepRepr_ProductDefinitionShape.hxx>
#include <StepRepr_Representation.hxx>
#include <StepRepr_RepresentationItem.hxx>
#include <StepRepr_RepresentationRelationship.hxx>
#include <StepShape_GeometricSet.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>
#include <StepShape_SolidModel.hxx>
#include <Transfer_Binder.hxx>
#include <Transfer_TransientProcess.hxx>
#include <TransferBRep.hxx>
#include <XSControl_TransferReader.hxx>

#include <algorithm>
#include <deque>
#include <map>

namespace simstep {
namespace {

// How far the search for an entity's product goes before it gives up: the
// product lies a dozen links above a piece of its shape.
constexpr std::size_t kMostEntitiesSearched = 10000;

// The transient process holds both the bindings Find reads and the checks Notes reads; it is
// fetched from the session on each call.
Handle(Transfer_TransientProcess) ProcessOf(const Handle(XSControl_WorkSession)& session) {
  return session->TransferReader()->TransientProcess();
}

// Null text gives an empty string, as does text that is all blanks; "  Edge bad\n" gives "Edge
// bad" (first 2, last 9, length 9 - 2 + 1 = 8).
std::string Trimmed(const char* text) {
  std::string s = text ? text : "";
  const std::size_t first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Fails come before warnings, each trimmed; empty texts and exact repeats are dropped, so a text
// given both as a fail and as a warning is listed once.
std::vector<std::string> MessagesOf(const Interface_Check& check) {
  std::vector<std::string> messages;
  const auto add = [&](const char* text) {
    std::string message = Trimmed(text);
    if (!message.empty() && std::find(messages.begin(), messages.end(), message) == messages.end())
      messages.push_back(std::move(message));
  };
  for (int i = 1; i <= check.NbFails(); ++i) add(check.CFail(i));
  for (int i = 1; i <= check.NbWarnings(); ++i) add(check.CWarning(i));
  return messages;
}

// The product a shape definition belongs to, when it is a product's.
Handle(StepBasic_ProductDefinition) ProductDefinitionOf(const Handle(StepShape_ShapeDefinitionRepresentation)& definition) {
  // Only a PRODUCT_DEFINITION_SHAPE leads to a product; any other property definition gives null.
  const auto shape = Handle(StepRepr_ProductDefinitionShape)::DownCast(definition->Definition().PropertyDefinition());
  return shape.IsNull() ? nullptr : shape->Definition().ProductDefinition();
}

}  // namespace

StepTransferRecord::StepTransferRecord(const Handle(XSControl_WorkSession)& session) : session_(session) {}

// Shapes are matched by their TShape, so every located or reversed copy of one shared shape finds
// the same entry.
const StepTransferRecord::Made* StepTransferRecord::Find(const TopoDS_Shape& shape) {
  if (!mapped_) {
    mapped_ = true;
    const Handle(Transfer_TransientProcess) process = ProcessOf(session_);
    // Mapped items are numbered from 1 up to NbMapped.
    for (int i = 1; i <= process->NbMapped(); ++i) {
      // The process also maps what the file left out ($) to nothing.
      const Handle(Standard_Transient)& entity = process->Mapped(i);
      // Only representation items count; other entities the process binds are skipped.
      if (entity.IsNull() || !entity->IsKind(STANDARD_TYPE(StepRepr_RepresentationItem))) continue;
      const Handle(Transfer_Binder) binder = process->MapItem(i);
      if (binder.IsNull()) continue;
      const TopoDS_Shape result = TransferBRep::ShapeResult(binder);
      if (result.IsNull()) continue;
      // operator[] creates the entry on first sight of a TShape, so each later item that gave the
      // same TShape only fills what is still empty.
      Made& made = made_[result.TShape().get()];
      // The first item in mapping order stays; later ones never replace it.
      if (made.item.IsNull()) made.item = entity;
      // A solid is kept apart from the item so that Describe can name it before the shell or face
      // that shares its TShape.
      if (made.solid.IsNull() && entity->IsKind(STANDARD_TYPE(StepShape_SolidModel))) made.solid = entity;
    }
  }
  // Null when no representation item produced this TShape.
  const auto found = made_.find(shape.TShape().get());
  return found == made_.end() ? nullptr : &found->second;
}

std::string StepTransferRecord::Describe(const TopoDS_Shape& shape) {
  // A null shape is never looked up and describes as empty.
  const Made* made = shape.IsNull() ? nullptr : Find(shape);
  if (!made) return {};
  // The solid is preferred; otherwise the first item that made the shape.
  return Describe(made->solid.IsNull() ? made->item : made->solid);
}

bool StepTransferRecord::MadeFromSolid(const TopoDS_Shape& shape) {
  const Made* made = shape.IsNull() ? nullptr : Find(shape);
  // True only when some solid model was bound to this TShape.
  return made && !made->solid.IsNull();
}

std::string StepTransferRecord::Describe(const Handle(Standard_Transient)& entity) const {
  const Handle(Interface_InterfaceModel) model = session_->Model();
  const Handle(TCollection_HAsciiString) label = model->StringLabel(entity);
  // The short type name with the model's label, e.g. "ADVANCED_FACE #69"; a missing label leaves
  // just the type name and a space.
  std::string described = std::string(model->TypeName(entity, false)) + " " + (label.IsNull() ? "" : label->ToCString());
  const auto item = Handle(StepRepr_RepresentationItem)::DownCast(entity);
  const std::string name = item.IsNull() || item->Name().IsNull() ? "" : Trimmed(item->Name()->ToCString());
  // A name of only blanks trims to empty and so is left out.
  return name.empty() ? described : name + " (" + described + ")";
}

// The nearest product definition above the entity: up through what refers
// to it, across the links between a product's representations. The way up
// is kept, so that the search from a neighbour stops where it meets it.
Handle(StepBasic_ProductDefinition) StepTransferRecord::ProductOf(const Handle(Standard_Transient)& entity) {
  const Interface_Graph& graph = session_->Graph();
  const Handle(Interface_InterfaceModel) model = session_->Model();
  // An entity outside the model has no product.
  if (model->Number(entity) == 0) return nullptr;
  // Each visited entity maps to the one it was reached from; the start maps to null, which ends
  // the walk back at the end.
  std::map<const Standard_Transient*, Handle(Standard_Transient)> cameFrom{{entity.get(), nullptr}};
  std::deque<Handle(Standard_Transient)> queue{entity};
  Handle(StepBasic_ProductDefinition) product;
  Handle(Standard_Transient) reached;
  const auto visit = [&](const Handle(Standard_Transient)& next, const Handle(Standard_Transient)& from) {
    // Null and unnumbered entities are skipped, and emplace admits each entity once, so the search
    // cannot loop.
    if (!next.IsNull() && model->Number(next) > 0 && cameFrom.emplace(next.get(), from).second) queue.push_back(next);
  };
  // The bound counts entities seen, not visited; when it is hit the result is null and nothing is
  // cached.
  while (!queue.empty() && cameFrom.size() < kMostEntitiesSearched) {
    const Handle(Standard_Transient) current = queue.front();
    queue.pop_front();
    // The cache holds only products found, never null, so a hit ends the search.
    if (const auto known = productOf_.find(current.get()); known != productOf_.end()) {
      product = known->second;
    } else if (const auto definition = Handle(StepShape_ShapeDefinitionRepresentation)::DownCast(current);
               !definition.IsNull()) {
      product = ProductDefinitionOf(definition);
    }
    // The search is breadth-first, so the first product met is one with the fewest links above the
    // entity.
    if (!product.IsNull()) {
      reached = current;
      break;
    }
    for (Interface_EntityIterator up = graph.Sharings(current); up.More(); up.Next()) visit(up.Value(), current);
    // A relationship also leads down to both representations it joins, so the search crosses from
    // a piece's representation to the related one and goes on upward from there.
    if (const auto link = Handle(StepRepr_RepresentationRelationship)::DownCast(current); !link.IsNull()) {
      visit(link->Rep1(), current);
      visit(link->Rep2(), current);
    }
  }
  // Every entity on the path from the start to where the product was found gets it cached; when
  // none was found reached is null and nothing is stored.
  for (Handle(Standard_Transient) on = reached; !on.IsNull(); on = cameFrom[on.get()]) productOf_[on.get()] = product;
  return product;
}

// What became of an entity the reader left messages on, where that is
// plain: it failed on it, or made a shape of it after repairs, or left it
// out of a set of shapes.
std::string StepTransferRecord::Outcome(const Handle(Standard_Transient)& entity, const Interface_Check& check) {
  // A fail decides first, whatever was made.
  if (check.HasFailed()) return " was left out";
  const Handle(Transfer_TransientProcess) process = ProcessOf(session_);
  // MapIndex gives 0 for an entity the process never bound.
  const int index = process->MapIndex(entity);
  // A shape made despite messages means the reader mended it.
  if (index > 0 && !TransferBRep::ShapeResult(process->MapItem(index)).IsNull()) return " was repaired";
  // The first geometric set that refers to the entity names where it was dropped.
  for (Interface_EntityIterator up = session_->Graph().Sharings(entity); up.More(); up.Next())
    if (up.Value()->IsKind(STANDARD_TYPE(StepShape_GeometricSet))) return " was left out of " + Describe(up.Value());
  // Otherwise nothing is added and the note is just the entity and its messages.
  return {};
}

std::vector<StepReaderNote> StepTransferRecord::Notes() {
  const Handle(Transfer_TransientProcess) process = ProcessOf(session_);
  const Handle(Interface_InterfaceModel) model = session_->Model();
  std::map<int, StepReaderNote> byNumber;
  // False asks for warnings as well as fails.
  const Interface_CheckIterator checks = process->CheckList(false);
  for (checks.Start(); checks.More(); checks.Next()) {
    const Handle(Interface_Check)& check = checks.Value();
    const Handle(Standard_Transient) entity = check->Entity();
    // The documents a file names are never read (StepExternalDocuments.h
    // says so), whatever the reader says of them.
    if (entity.IsNull() || entity->IsKind(STANDARD_TYPE(StepBasic_Document))) continue;
    const std::vector<std::string> messages = MessagesOf(*check);
    // An entity with no message left after trimming gets no note, and for an entity number already
    // noted the later check is dropped.
    if (messages.empty() || byNumber.count(model->Number(entity))) continue;
    std::string text = Describe(entity) + Outcome(entity, *check);
    text += ": ";
    // Messages are joined with "; ", e.g. "EDGE_LOOP #62 was repaired: a; b".
    for (std::size_t i = 0; i < messages.size(); ++i) text += (i ? "; " : "") + messages[i];
    // Keyed by entity number, so reading the map gives the notes in file order.
    byNumber[model->Number(entity)] = {ProductOf(entity), std::move(text)};
  }
  std::vector<StepReaderNote> notes;
  for (auto& [number, note] : byNumber) notes.push_back(std::move(note));
  return notes;
}

}  // namespace simstep
