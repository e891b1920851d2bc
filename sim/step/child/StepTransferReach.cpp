#include "sim/step/child/StepTransferReach.h"

#include <Interface_EntityIterator.hxx>
#include <Interface_Graph.hxx>
#include <Interface_InterfaceModel.hxx>
#include <STEPControl_Reader.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepDimTol_DatumFeature.hxx>
#include <StepDimTol_GeometricTolerance.hxx>
#include <StepGeom_Axis2Placement3d.hxx>
#include <StepRepr_MappedItem.hxx>
#include <StepRepr_NextAssemblyUsageOccurrence.hxx>
#include <StepRepr_ProductDefinitionShape.hxx>
#include <StepRepr_PropertyDefinition.hxx>
#include <StepRepr_Representation.hxx>
#include <StepRepr_RepresentationContext.hxx>
#include <StepRepr_RepresentationMap.hxx>
#include <StepRepr_RepresentationRelationship.hxx>
#include <StepRepr_ShapeAspect.hxx>
#include <StepRepr_ShapeRepresentationRelationship.hxx>
#include <StepShape_ContextDependentShapeRepresentation.hxx>
#include <StepShape_EdgeBasedWireframeModel.hxx>
#include <StepShape_FaceBasedSurfaceModel.hxx>
#include <StepShape_FaceSurface.hxx>
#include <StepShape_GeometricSet.hxx>
#include <StepShape_ManifoldSolidBrep.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>
#include <StepShape_ShellBasedSurfaceModel.hxx>
#include <XSControl_WorkSession.hxx>

#include <cstdint>

#include "sim/step/child/StepEntityKind.h"

namespace simstep {
namespace {

// A shape aspect whose shape the transfer reads as part of its product's
// (an older way of writing a product of several representations); one of
// dimensions and tolerances it leaves.
bool AspectOfShape(const Interface_Graph& graph, const Handle(Standard_Transient)& aspect) {
  if (!IsStepKind<StepRepr_ShapeAspect>(aspect) || IsStepKind<StepDimTol_DatumFeature>(aspect)) return false;
  for (Interface_EntityIterator up = graph.Sharings(aspect); up.More(); up.Next())
    if (IsStepKind<StepDimTol_GeometricTolerance>(up.Value())) return false;
  return true;
}

// An item of a representation that the transfer makes a shape of, all of
// whose data it reads.
bool MakesAShape(const Handle(Standard_Transient)& item) {
  return IsStepKind<StepShape_ManifoldSolidBrep>(item) || IsStepKind<StepShape_ShellBasedSurfaceModel>(item) ||
         IsStepKind<StepShape_GeometricSet>(item) || IsStepKind<StepShape_EdgeBasedWireframeModel>(item) ||
         IsStepKind<StepShape_FaceBasedSurfaceModel>(item) || IsStepKind<StepShape_FaceSurface>(item) ||
         IsStepKind<StepGeom_Axis2Placement3d>(item);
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
  if (IsStepKind<StepBasic_ProductDefinition>(from)) {
    if (IsStepKind<StepRepr_ProductDefinitionShape>(to)) return true;
    const auto usage = Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(to);
    return !usage.IsNull() && usage->RelatingProductDefinition() == from;
  }
  if (IsStepKind<StepRepr_NextAssemblyUsageOccurrence>(from)) return IsStepKind<StepRepr_ProductDefinitionShape>(to);
  if (IsStepKind<StepRepr_ProductDefinitionShape>(from) && AspectOfShape(graph, to)) return true;
  if (IsStepKind<StepRepr_PropertyDefinition>(from))
    return IsStepKind<StepShape_ShapeDefinitionRepresentation>(to) || IsStepKind<StepShape_ContextDependentShapeRepresentation>(to);
  if (IsStepKind<StepRepr_ShapeAspect>(from)) return IsStepKind<StepRepr_PropertyDefinition>(to);
  if (IsStepKind<StepRepr_Representation>(from))
    return IsStepKind<StepRepr_ShapeRepresentationRelationship>(to) || IsStepKind<StepShape_ShapeDefinitionRepresentation>(to);
  return false;
}

// How an entity is reached: as part of the structure that leads to shapes
// (the transfer reads only some of what it refers to), or as geometry
// (the transfer reads all of it).
enum Mode : std::uint8_t { kStructure = 1, kGeometry = 2 };

// The mode the structure goes on in from an entity to one it refers to;
// 0 where the transfer does not go there.
std::uint8_t FollowedDown(const Handle(Standard_Transient)& from, const Handle(Standard_Transient)& to) {
  // A product definition's version, name and context, and a shape's
  // definition (reached from above), are no shape's data.
  if (IsStepKind<StepBasic_ProductDefinition>(from) || IsStepKind<StepRepr_PropertyDefinition>(from) || IsStepKind<StepRepr_ShapeAspect>(from))
    return 0;
  if (IsStepKind<StepRepr_NextAssemblyUsageOccurrence>(from)) return IsStepKind<StepBasic_ProductDefinition>(to) ? kStructure : 0;
  if (IsStepKind<StepShape_ShapeDefinitionRepresentation>(from) || IsStepKind<StepShape_ContextDependentShapeRepresentation>(from))
    return kStructure;
  if (IsStepKind<StepRepr_RepresentationRelationship>(from) || IsStepKind<StepRepr_RepresentationMap>(from))
    return IsStepKind<StepRepr_Representation>(to) ? kStructure : kGeometry;
  if (IsStepKind<StepRepr_MappedItem>(from)) return IsStepKind<StepRepr_RepresentationMap>(to) ? kStructure : kGeometry;
  if (const auto representation = Handle(StepRepr_Representation)::DownCast(from); !representation.IsNull()) {
    if (to == Handle(Standard_Transient)(representation->ContextOfItems())) return kGeometry;
    if (IsStepKind<StepRepr_MappedItem>(to)) return kStructure;
    return MakesAShape(to) ? kGeometry : 0;
  }
  return kGeometry;
}

class Reach {
 public:
  Reach(const Handle(Interface_InterfaceModel)& model, const Interface_Graph& graph)
      : model_(model), graph_(graph), reached_(static_cast<std::size_t>(model->NbEntities()) + 1, 0) {}

  void From(const Handle(Standard_Transient)& root) {
    Add(root, kStructure);
    while (!open_.empty()) {
      const auto [number, mode] = open_.back();
      open_.pop_back();
      const Handle(Standard_Transient) entity = model_->Value(number);
      for (Interface_EntityIterator down = graph_.Shareds(entity); down.More(); down.Next())
        Add(down.Value(), mode == kGeometry ? std::uint8_t{kGeometry} : FollowedDown(entity, down.Value()));
      if (mode != kStructure) continue;
      for (Interface_EntityIterator up = graph_.Sharings(entity); up.More(); up.Next())
        if (FollowedUp(graph_, entity, up.Value())) Add(up.Value(), kStructure);
    }
  }

  std::vector<bool> Reached() const {
    std::vector<bool> reached(reached_.size(), false);
    for (std::size_t i = 0; i < reached_.size(); ++i) reached[i] = reached_[i] != 0;
    return reached;
  }

 private:
  void Add(const Handle(Standard_Transient)& entity, std::uint8_t mode) {
    const int number = entity.IsNull() || mode == 0 ? 0 : model_->Number(entity);
    if (number <= 0 || (reached_[static_cast<std::size_t>(number)] & mode)) return;
    reached_[static_cast<std::size_t>(number)] |= mode;
    open_.push_back({number, static_cast<Mode>(mode)});
  }

  const Handle(Interface_InterfaceModel)& model_;
  const Interface_Graph& graph_;
  std::vector<std::uint8_t> reached_;  // the modes each entity was reached in
  std::vector<std::pair<int, Mode>> open_;
};

}  // namespace

std::vector<bool> EntitiesTheTransferUses(STEPControl_Reader& reader) {
  const Handle(XSControl_WorkSession) session = reader.WS();
  Reach reach(session->Model(), session->Graph());
  const int roots = reader.NbRootsForTransfer();
  for (int i = 1; i <= roots; ++i) reach.From(reader.RootForTransfer(i));
  return reach.Reached();
}

}  // namespace simstep
