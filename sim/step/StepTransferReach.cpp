#include "sim/step/StepTransferReach.h"

#include <Interface_EntityIterator.hxx>
#include <Interface_Graph.hxx>
#include <Interface_InterfaceModel.hxx>
#include <STEPControl_Reader.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepDimTol_DatumFeature.hxx>
#include <StepDimTol_GeometricTolerance.hxx>
#include <StepRepr_NextAssemblyUsageOccurrence.hxx>
#include <StepRepr_ProductDefinitionShape.hxx>
#include <StepRepr_PropertyDefinition.hxx>
#include <StepRepr_Representation.hxx>
#include <StepRepr_ShapeAspect.hxx>
#include <StepRepr_ShapeRepresentationRelationship.hxx>
#include <StepShape_ContextDependentShapeRepresentation.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>
#include <XSControl_WorkSession.hxx>

namespace sim {
namespace {

template <class T>
bool Is(const Handle(Standard_Transient)& entity) {
  return entity->IsKind(STANDARD_TYPE(T));
}

// A shape aspect whose shape the transfer reads as part of its product's
// (an older way of writing a product of several representations); one of
// dimensions and tolerances it leaves.
bool AspectOfShape(const Interface_Graph& graph, const Handle(Standard_Transient)& aspect) {
  if (!Is<StepRepr_ShapeAspect>(aspect) || Is<StepDimTol_DatumFeature>(aspect)) return false;
  for (Interface_EntityIterator up = graph.Sharings(aspect); up.More(); up.Next())
    if (Is<StepDimTol_GeometricTolerance>(up.Value())) return false;
  return true;
}

// Where the transfer goes from an entity to one that refers to it, as its
// actor does: from a product definition to its shape and to the usages
// that place its components; from a shape (a product's, a component's or
// an aspect's) to the representations that give it; from a component's
// usage to its shape; from a representation to the relationships that
// relate another one to it and to the definitions that use it (which name
// a component's product).
bool FollowedUp(const Interface_Graph& graph, const Handle(Standard_Transient)& from,
                const Handle(Standard_Transient)& to) {
  if (Is<StepBasic_ProductDefinition>(from)) {
    if (Is<StepRepr_ProductDefinitionShape>(to)) return true;
    const auto usage = Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(to);
    return !usage.IsNull() && usage->RelatingProductDefinition() == from;
  }
  if (Is<StepRepr_NextAssemblyUsageOccurrence>(from)) return Is<StepRepr_ProductDefinitionShape>(to);
  if (Is<StepRepr_ProductDefinitionShape>(from) && AspectOfShape(graph, to)) return true;
  if (Is<StepRepr_PropertyDefinition>(from))
    return Is<StepShape_ShapeDefinitionRepresentation>(to) || Is<StepShape_ContextDependentShapeRepresentation>(to);
  if (Is<StepRepr_ShapeAspect>(from)) return Is<StepRepr_PropertyDefinition>(to);
  if (Is<StepRepr_Representation>(from))
    return Is<StepRepr_ShapeRepresentationRelationship>(to) || Is<StepShape_ShapeDefinitionRepresentation>(to);
  return false;
}

class Reach {
 public:
  Reach(const Handle(Interface_InterfaceModel)& model, const Interface_Graph& graph)
      : model_(model), graph_(graph), reached_(static_cast<std::size_t>(model->NbEntities()) + 1, false) {}

  void From(const Handle(Standard_Transient)& root) {
    Add(root);
    while (!open_.empty()) {
      const Handle(Standard_Transient) entity = model_->Value(open_.back());
      open_.pop_back();
      for (Interface_EntityIterator down = graph_.Shareds(entity); down.More(); down.Next()) Add(down.Value());
      for (Interface_EntityIterator up = graph_.Sharings(entity); up.More(); up.Next())
        if (FollowedUp(graph_, entity, up.Value())) Add(up.Value());
    }
  }

  std::vector<bool> Reached() && { return std::move(reached_); }

 private:
  void Add(const Handle(Standard_Transient)& entity) {
    const int number = entity.IsNull() ? 0 : model_->Number(entity);
    if (number <= 0 || reached_[static_cast<std::size_t>(number)]) return;
    reached_[static_cast<std::size_t>(number)] = true;
    open_.push_back(number);
  }

  const Handle(Interface_InterfaceModel)& model_;
  const Interface_Graph& graph_;
  std::vector<bool> reached_;
  std::vector<int> open_;
};

}  // namespace

std::vector<bool> EntitiesTheTransferFollows(STEPControl_Reader& reader) {
  const Handle(XSControl_WorkSession) session = reader.WS();
  Reach reach(session->Model(), session->Graph());
  const int roots = reader.NbRootsForTransfer();
  for (int i = 1; i <= roots; ++i) reach.From(reader.RootForTransfer(i));
  return std::move(reach).Reached();
}

}  // namespace sim
