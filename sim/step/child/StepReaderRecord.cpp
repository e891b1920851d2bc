#include "sim/step/child/StepReaderRecord.h"

#include <Interface_Check.hxx>
#include <Interface_EntityIterator.hxx>
#include <Interface_Graph.hxx>
#include <Interface_InterfaceModel.hxx>
#include <STEPControl_Reader.hxx>
#include <StepBasic_Product.hxx>
#include <StepBasic_ProductCategory.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionFormation.hxx>
#include <StepBasic_ProductDefinitionRelationship.hxx>
#include <StepBasic_ProductDefinitionWithAssociatedDocuments.hxx>
#include <StepDimTol_GeometricTolerance.hxx>
#include <StepRepr_ItemDefinedTransformation.hxx>
#include <StepRepr_MappedItem.hxx>
#include <StepRepr_NextAssemblyUsageOccurrence.hxx>
#include <StepRepr_ProductDefinitionShape.hxx>
#include <StepRepr_PropertyDefinition.hxx>
#include <StepRepr_PropertyDefinitionRepresentation.hxx>
#include <StepRepr_RepresentationContext.hxx>
#include <StepRepr_RepresentationMap.hxx>
#include <StepRepr_RepresentationRelationship.hxx>
#include <StepShape_ContextDependentShapeRepresentation.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>
#include <StepShape_DimensionalLocation.hxx>
#include <StepShape_DimensionalSize.hxx>
#include <StepVisual_AnnotationOccurrence.hxx>
#include <StepVisual_AnnotationPlane.hxx>
#include <StepVisual_Colour.hxx>
#include <StepVisual_CurveStyle.hxx>
#include <StepVisual_CurveStyleFont.hxx>
#include <StepVisual_DraughtingCallout.hxx>
#include <StepVisual_DraughtingModel.hxx>
#include <StepVisual_FillAreaStyle.hxx>
#include <StepVisual_PointStyle.hxx>
#include <StepVisual_PreDefinedItem.hxx>
#include <StepVisual_PresentationLayerAssignment.hxx>
#include <StepVisual_PresentationStyleAssignment.hxx>
#include <StepVisual_StyledItem.hxx>
#include <StepVisual_SurfaceSideStyle.hxx>
#include <StepVisual_SurfaceStyleUsage.hxx>
#include <StepVisual_TextLiteral.hxx>
#include <StepVisual_TextStyle.hxx>
#include <TCollection_HAsciiString.hxx>
#include <XSControl_WorkSession.hxx>

#include <deque>
#include <map>
#include <set>

#include "sim/step/StepReadError.h"
#include "sim/step/child/StepEntityKind.h"
#include "sim/step/child/StepEntityLabel.h"
#include "sim/step/child/StepTransferReach.h"
#include "sim/step/child/StepUnrecordedFlaws.h"

namespace simstep {
namespace {

std::string Text(const Handle(TCollection_HAsciiString)& text) { return text.IsNull() ? "" : text->ToCString(); }

// Every entity the reader could not read whole, with the first thing it
// said, and what it read but the transfer would misread; one per entity,
// the reader's own word first, in the model's order.
std::vector<StepFlaw> FlawsOf(const Handle(Interface_InterfaceModel)& model) {
  std::map<int, std::string> flaws;
  for (const StepFlaw& flaw : UnrecordedFlaws(model)) flaws[flaw.number] = flaw.why;
  for (int number = 1; number <= model->NbEntities(); ++number) {
    const Handle(Interface_Check) check = model->Check(number, true);
    if (!check.IsNull() && check->NbFails() > 0) flaws[number] = check->CFail(1);
  }
  std::vector<StepFlaw> list;
  for (auto& [number, why] : flaws) list.push_back({number, std::move(why)});
  return list;
}

// What the user loses with an entity the session reads nothing of, as a
// warning says it; empty where there is no common word for it.
std::string KindOf(const Handle(Standard_Transient)& entity) {
  if (IsStepKind<StepVisual_TextLiteral>(entity) || IsStepKind<StepVisual_AnnotationOccurrence>(entity) ||
      IsStepKind<StepVisual_DraughtingCallout>(entity) || IsStepKind<StepVisual_DraughtingModel>(entity) ||
      IsStepKind<StepVisual_AnnotationPlane>(entity))
    return "an annotation";
  if (IsStepKind<StepVisual_StyledItem>(entity) || IsStepKind<StepVisual_PresentationStyleAssignment>(entity) ||
      IsStepKind<StepVisual_Colour>(entity) || IsStepKind<StepVisual_CurveStyle>(entity) || IsStepKind<StepVisual_CurveStyleFont>(entity) ||
      IsStepKind<StepVisual_PointStyle>(entity) || IsStepKind<StepVisual_SurfaceStyleUsage>(entity) ||
      IsStepKind<StepVisual_SurfaceSideStyle>(entity) || IsStepKind<StepVisual_FillAreaStyle>(entity) ||
      IsStepKind<StepVisual_TextStyle>(entity) || IsStepKind<StepVisual_PreDefinedItem>(entity))
    return "a style";
  if (IsStepKind<StepDimTol_GeometricTolerance>(entity) || IsStepKind<StepShape_DimensionalSize>(entity) ||
      IsStepKind<StepShape_DimensionalLocation>(entity))
    return "a dimension or tolerance";
  return {};
}

bool NamesAProduct(const Handle(Standard_Transient)& entity) {
  return IsStepKind<StepBasic_ProductDefinition>(entity) || IsStepKind<StepBasic_ProductDefinitionFormation>(entity) ||
         IsStepKind<StepBasic_Product>(entity);
}

// An entity that gives a product its shape or places a component. The
// transfer reaches one by the references it holds, so one the reader could
// not read whole may be out of the transfer's reach only because the
// reader left those references out.
bool LinksShapes(const Handle(Standard_Transient)& entity) {
  return IsStepKind<StepRepr_ProductDefinitionShape>(entity) || IsStepKind<StepShape_ShapeDefinitionRepresentation>(entity) ||
         IsStepKind<StepShape_ContextDependentShapeRepresentation>(entity) || IsStepKind<StepRepr_NextAssemblyUsageOccurrence>(entity) ||
         IsStepKind<StepRepr_RepresentationRelationship>(entity) || IsStepKind<StepRepr_ItemDefinedTransformation>(entity) ||
         IsStepKind<StepRepr_MappedItem>(entity) || IsStepKind<StepRepr_RepresentationMap>(entity);
}

// Where the reader reading a product's properties (its material) goes down
// from what it starts at, a property's representation, up to a flaw: to
// the representation's items, their measures and units, and to the
// property it describes (by which it finds the product). It does not read
// the representation's context, and what names a product it reads only
// for the name.
bool ReadFromAProperty(const Handle(Standard_Transient)& entity) {
  return !IsStepKind<StepRepr_RepresentationContext>(entity) && !NamesAProduct(entity) &&
         !IsStepKind<StepVisual_PresentationLayerAssignment>(entity);
}

// The product a property describes, by name, when the file says.
std::string ProductNamed(const Handle(StepRepr_PropertyDefinitionRepresentation)& description) {
  const Handle(StepRepr_PropertyDefinition) property = description->Definition().PropertyDefinition();
  return property.IsNull() ? "" : StepProductName(property->Definition().ProductDefinition());
}

// A component by what the file names: "the component "PLATE" of "ASM"".
std::string ComponentNamed(const Handle(StepRepr_NextAssemblyUsageOccurrence)& usage) {
  const std::string part = StepProductName(usage->RelatedProductDefinition());
  const std::string assembly = StepProductName(usage->RelatingProductDefinition());
  return (part.empty() ? std::string("a component") : "the component \"" + part + "\"") +
         (assembly.empty() ? "" : " of \"" + assembly + "\"");
}

// What an entity that places a component is for, as a refusal says it
// (where the reader left out the reference to the component, a component).
std::string RoleOf(const Handle(Standard_Transient)& entity) {
  if (const auto usage = Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(entity); !usage.IsNull())
    return " (" + ComponentNamed(usage) + ")";
  const auto placement = Handle(StepShape_ContextDependentShapeRepresentation)::DownCast(entity);
  if (placement.IsNull()) return {};
  const Handle(StepRepr_ProductDefinitionShape) shape = placement->RepresentedProductRelation();
  const auto usage = Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(
      shape.IsNull() ? nullptr : shape->Definition().ProductDefinitionRelationship());
  return " (the placement of " + (usage.IsNull() ? std::string("a component") : ComponentNamed(usage)) + ")";
}

class RecordJudge {
 public:
  explicit RecordJudge(STEPControl_Reader& reader) : reader_(reader), session_(reader.WS()), model_(session_->Model()) {}

  std::vector<std::string> Judge() {
    const std::vector<StepFlaw> flaws = FlawsOf(model_);
    if (flaws.empty()) return {};
    used_ = EntitiesTheTransferUses(reader_);
    for (const StepFlaw& flaw : flaws) {
      if (UsedForShapes(flaw.number))
        throw StepReadError(StepCannotTake(Label(flaw.number) + RoleOf(model_->Value(flaw.number)), flaw.why));
    }
    visited_.assign(used_.size(), false);
    std::vector<std::string> warnings;
    for (const StepFlaw& flaw : flaws) {
      const std::vector<int> holders = HoldersOf(flaw.number);
      for (const int holder : holders) warnings.push_back(LeaveOut(holder, flaw));
      if (holders.empty() && !IsLeftOut(flaw.number)) warnings.push_back(Warning(flaw));
    }
    if (!leftOut_.empty()) UseTheModelAsLeft();
    return warnings;
  }

 private:
  std::string Label(int number) const { return StepEntityLabel(model_, model_->Value(number)); }

  bool UsedForShapes(int number) const {
    const Handle(Standard_Transient) entity = model_->Value(number);
    return (used_[static_cast<std::size_t>(number)] && !IsStepKind<StepBasic_ProductDefinition>(entity)) ||
           LinksShapes(entity);
  }

  bool IsLeftOut(int number) const { return leftOut_.count(number) > 0; }

  // What holds the flaw of an entity for a part of the reader that reads
  // the whole file: a layer its own flaws (the reader reads its name and
  // list, not what it lists), a property's representation a flaw below it
  // where the reader reads (ReadFromAProperty). Each entity is looked at
  // once over all flaws.
  std::vector<int> HoldersOf(int number) {
    const Handle(Standard_Transient) flawed = model_->Value(number);
    if (IsStepKind<StepVisual_PresentationLayerAssignment>(flawed)) return {number};
    if (NamesAProduct(flawed)) return {};
    std::vector<int> holders;
    std::deque<int> open{number};
    const Interface_Graph& graph = session_->Graph();
    while (!open.empty()) {
      const int at = open.front();
      open.pop_front();
      if (visited_[static_cast<std::size_t>(at)]) continue;
      visited_[static_cast<std::size_t>(at)] = true;
      const Handle(Standard_Transient) entity = model_->Value(at);
      if (IsStepKind<StepRepr_PropertyDefinitionRepresentation>(entity)) {
        holders.push_back(at);
        continue;
      }
      if (!ReadFromAProperty(entity)) continue;
      for (Interface_EntityIterator up = graph.Sharings(entity); up.More(); up.Next()) {
        const int next = model_->Number(up.Value());
        if (next > 0 && !used_[static_cast<std::size_t>(next)]) open.push_back(next);
      }
    }
    return holders;
  }

  // The holder, and what refers to it (an invisibility of a layer, a role
  // of a reference), out of the model; the warning that says so.
  std::string LeaveOut(int holder, const StepFlaw& flaw) {
    const Handle(Standard_Transient) entity = model_->Value(holder);
    std::string lost;
    if (const auto layer = Handle(StepVisual_PresentationLayerAssignment)::DownCast(entity); !layer.IsNull()) {
      const std::string name = Text(layer->Name());
      lost = name.empty() ? "a layer is not applied" : "the layer \"" + name + "\" is not applied";
    } else {
      const std::string product = ProductNamed(Handle(StepRepr_PropertyDefinitionRepresentation)::DownCast(entity));
      lost = "a property of " + (product.empty() ? std::string("a product") : "the product \"" + product + "\"") +
             " (a material, a density) is not read";
    }
    std::string warning = Label(holder) + " left out: " + lost;
    warning += holder == flaw.number ? ": " + flaw.why : ", as " + Label(flaw.number) + " could not be read: " + flaw.why;
    std::deque<int> open{holder};
    const Interface_Graph& graph = session_->Graph();
    while (!open.empty()) {
      const int at = open.front();
      open.pop_front();
      if (!leftOut_.insert(at).second) continue;
      for (Interface_EntityIterator up = graph.Sharings(model_->Value(at)); up.More(); up.Next())
        if (const int next = model_->Number(up.Value()); next > 0 && !used_[static_cast<std::size_t>(next)])
          open.push_back(next);
    }
    return warning;
  }

  std::string Warning(const StepFlaw& flaw) {
    const Handle(Standard_Transient) entity = model_->Value(flaw.number);
    if (const auto definition = Handle(StepBasic_ProductDefinitionWithAssociatedDocuments)::DownCast(entity);
        !definition.IsNull() && !definition->DocIds().IsNull()) {
      // The reader reads the names of the documents a product definition
      // lists whatever is missing among them.
      definition->SetDocIds(nullptr);
      return Label(flaw.number) + " could not be read whole, so the documents it lists are left out: " + flaw.why;
    }
    if (NamesAProduct(entity))
      return Label(flaw.number) + ", which names a product, could not be read whole: " + flaw.why;
    const std::string kind = KindOf(entity);
    return Label(flaw.number) + (kind.empty() ? "" : ", " + kind + ",") + " left out: " + flaw.why;
  }

  // The entities left out give way to one the reader reads nothing of. The
  // graph the reader walks keeps each entity's place, so it finds the
  // stand-in there (the library loses memory where it computes a graph
  // anew).
  void UseTheModelAsLeft() {
    for (const int number : leftOut_) {
      Handle(StepBasic_ProductCategory) nothing = new StepBasic_ProductCategory;
      nothing->Init(new TCollection_HAsciiString("left out"), false, nullptr);
      model_->ReplaceEntity(number, nothing);
    }
  }

  STEPControl_Reader& reader_;
  Handle(XSControl_WorkSession) session_;
  Handle(Interface_InterfaceModel) model_;
  std::vector<bool> used_;
  std::vector<bool> visited_;
  std::set<int> leftOut_;
};

}  // namespace

std::vector<std::string> JudgeTheReadersRecord(STEPControl_Reader& reader) { return RecordJudge(reader).Judge(); }

}  // namespace simstep
