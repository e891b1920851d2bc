/*
 * Finds values the STEP reader read without a record but that the transfer would misplace or
 * misscale. UnrecordedFlaws runs FlawFinder::Of over every entity; Of sends each entity to one
 * check by its kind: a relationship's operator, an item-defined transformation's placements, a
 * mapped item's placements or a unit's conversion factor. OfProductProperties then checks the
 * measure items of the representations that describe products' properties. Each check returns one
 * line or an empty string, and only nonempty lines become flaws.
 */
#include "sim/step/child/StepUnrecordedFlaws.h"

#include <Interface_InterfaceModel.hxx>
#include <StepBasic_ConversionBasedUnit.hxx>
#include <StepBasic_MeasureWithUnit.hxx>
#include <StepGeom_Axis2Placement3d.hxx>
#include <StepGeom_CartesianTransformationOperator3d.hxx>
#include <StepRepr_ItemDefinedTransformation.hxx>
#include <StepRepr_MappedItem.hxx>
#include <StepRepr_MeasureRepresentationItem.hxx>
#include <StepRepr_PropertyDefinition.hxx>
#include <StepRepr_PropertyDefinitionRepresentation.hxx>
#include <StepRepr_Representation.hxx>
#include <StepRepr_RepresentationItem.hxx>
#include <StepRepr_RepresentationMap.hxx>
#include <StepRepr_RepresentationRelationshipWithTransformation.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>

#include <algorithm>
#include <set>

#include "sim/step/child/StepEntityKind.h"
#include "sim/step/child/StepEntityLabel.h"

namespace simstep {
namespace {

// Holds a reference to the caller's model handle, so it lives only within UnrecordedFlaws.
class FlawFinder {
 public:
  explicit FlawFinder(const Handle(Interface_InterfaceModel)& model) : model_(model) {}

  // What is wrong with the entity; empty when nothing (or only what the
  // reader recorded: a reference it left empty).
  std::string Of(const Handle(Standard_Transient)& entity) const {
    // The first kind that matches decides, so Of returns at most one line for an entity.
    if (const auto relation = Handle(StepRepr_RepresentationRelationshipWithTransformation)::DownCast(entity);
        !relation.IsNull())
      return OfOperator(relation->TransformationOperator().Value());
    if (const auto transformation = Handle(StepRepr_ItemDefinedTransformation)::DownCast(entity);
        !transformation.IsNull())
      return OfPlacements(transformation);
    if (const auto mapped = Handle(StepRepr_MappedItem)::DownCast(entity); !mapped.IsNull()) return OfMapping(mapped);
    // Only conversion-based units carry a factor that sets their size.
    if (const auto unit = Handle(StepBasic_ConversionBasedUnit)::DownCast(entity); !unit.IsNull())
      return OfFactor(unit->ConversionFactor());
    return {};
  }

  // The measures of the properties the reader reads of products (a
  // material's density): the items of the representations that describe a
  // property of a product definition, each representation looked at once.
  std::vector<StepFlaw> OfProductProperties() const {
    std::vector<StepFlaw> flaws;
    std::set<int> seen;
    // Entities are numbered from 1 to NbEntities.
    for (int number = 1; number <= model_->NbEntities(); ++number) {
      const auto description = Handle(StepRepr_PropertyDefinitionRepresentation)::DownCast(model_->Value(number));
      // Shape definitions give shapes, not properties, and are left to the transfer.
      if (description.IsNull() || IsStepKind<StepShape_ShapeDefinitionRepresentation>(description)) continue;
      const Handle(StepRepr_PropertyDefinition) property = description->Definition().PropertyDefinition();
      const Handle(StepRepr_Representation) representation = description->UsedRepresentation();
      // Only properties of a product definition are looked at; a representation already looked at
      // through another description is skipped.
      if (property.IsNull() || representation.IsNull() || property->Definition().ProductDefinition().IsNull() ||
          representation->Items().IsNull() || !seen.insert(model_->Number(representation)).second)
        continue;
      for (int i = 1; i <= representation->NbItems(); ++i) {
        // Items that are not measure items are passed over.
        const auto item = Handle(StepRepr_MeasureRepresentationItem)::DownCast(representation->ItemsValue(i));
        // Representations and items share one set, which works since each number names one entity;
        // an item in two representations is reported once.
        if (item.IsNull() || !seen.insert(model_->Number(item)).second) continue;
        if (std::string why = OfMeasure(item->Measure()); !why.empty())
          flaws.push_back({model_->Number(item), std::move(why)});
      }
    }
    return flaws;
  }

 private:
  std::string Label(const Handle(Standard_Transient)& entity) const { return StepEntityLabel(model_, entity); }

  // The transfer places by an item-defined transformation (its placements
  // checked on their own) or a Cartesian operator, and by nothing else.
  std::string OfOperator(const Handle(Standard_Transient)& transformation) const {
    // A missing operator is a reference left empty, which the reader records itself.
    if (transformation.IsNull() || IsStepKind<StepRepr_ItemDefinedTransformation>(transformation) ||
        IsStepKind<StepGeom_CartesianTransformationOperator3d>(transformation))
      return {};
    return "its transformation " + Label(transformation) +
           " is neither an ITEM_DEFINED_TRANSFORMATION nor a CARTESIAN_TRANSFORMATION_OPERATOR_3D, so the reader "
           "would place the shape as if it had none";
  }

  std::string OfPlacements(const Handle(StepRepr_ItemDefinedTransformation)& transformation) const {
    // TransformItem1 is checked before TransformItem2, and only the first that is no axis
    // placement is named.
    for (const auto& item : {transformation->TransformItem1(), transformation->TransformItem2()}) {
      if (item.IsNull() || IsStepKind<StepGeom_Axis2Placement3d>(item)) continue;
      return "its placement " + Label(item) +
             " is no AXIS2_PLACEMENT_3D, so the reader would place the shape as if it had none";
    }
    return {};
  }

  std::string OfMapping(const Handle(StepRepr_MappedItem)& mapped) const {
    const Handle(StepRepr_RepresentationItem) target = mapped->MappingTarget();
    const Handle(StepRepr_RepresentationMap) source = mapped->MappingSource();
    // A Cartesian operator as target is a placement the transfer takes, so nothing else is
    // checked; an empty reference is left to the reader's own record.
    if (target.IsNull() || source.IsNull() || IsStepKind<StepGeom_CartesianTransformationOperator3d>(target)) return {};
    const Handle(StepRepr_RepresentationItem) origin = source->MappingOrigin();
    // The map's origin is checked before the target; the first that is no axis placement is named.
    for (const auto& placement : {origin, target}) {
      if (placement.IsNull() || IsStepKind<StepGeom_Axis2Placement3d>(placement)) continue;
      return "it is placed by " + Label(placement) +
             ", no AXIS2_PLACEMENT_3D, so the reader would place the mapped shape as if it had no placement";
    }
    return {};
  }

  // $ reads as 0, and no record says so (a value the reader could not
  // read at all it records).
  std::string OfFactor(const Handle(StepBasic_MeasureWithUnit)& factor) const {
    // A value that was never read is left to the reader's own record; a factor of 25.4 passes,
    // while $ read as 0, or -1, is flagged.
    if (factor.IsNull() || factor->ValueComponentMember().IsNull() || factor->ValueComponent() > 0) return {};
    return "its conversion factor " + Label(factor) + " is not a positive number, so the unit's size is unknown";
  }

  // A property of a product the reader reads (a material's density) is a
  // measure; $ reads as 0.
  std::string OfMeasure(const Handle(StepBasic_MeasureWithUnit)& measure) const {
    // As with a factor, a value of 0 or below is flagged, and a missing value is left to the
    // reader's own record.
    if (measure.IsNull() || measure->ValueComponentMember().IsNull() || measure->ValueComponent() > 0) return {};
    return "its measure is not a positive number, so the property's value is unknown";
  }

  const Handle(Interface_InterfaceModel)& model_;
};

}  // namespace

std::vector<StepFlaw> UnrecordedFlaws(const Handle(Interface_InterfaceModel)& model) {
  const FlawFinder finder(model);
  std::vector<StepFlaw> flaws;
  // One pass in entity number order, so these flaws are already sorted.
  for (int number = 1; number <= model->NbEntities(); ++number)
    if (std::string why = finder.Of(model->Value(number)); !why.empty()) flaws.push_back({number, std::move(why)});
  std::vector<StepFlaw> properties = finder.OfProductProperties();
  // With no property flaws the first pass's order stands and no sort is needed.
  if (properties.empty()) return flaws;
  flaws.insert(flaws.end(), properties.begin(), properties.end());
  // Property flaws come in the order of the representations and their items, so the merged list is
  // sorted again by entity number.
  std::sort(flaws.begin(), flaws.end(), [](const StepFlaw& a, const StepFlaw& b) { return a.number < b.number; });
  return flaws;
}

}  // namespace simstep
