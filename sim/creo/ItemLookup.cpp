/*
 * Resolves TOOLKIT item handles (an owner handle plus a type and an id) to the session's live
 * objects. Each lookup first turns the owner handle into a live Model through OwnerOf, which also
 * reports that model through the optional out-parameter even when the item's type then doesn't
 * match. It then checks the item's type before asking the model's finders by id, so a null item, a
 * dead owner or a wrong type each answer null. ItemExists and ModelOfItem tell whether an id names
 * something in a model, covering the model itself, component features and geometry items.
 */
#include "sim/creo/ItemLookup.h"

#include "sim/creo/GeomModel.h"

namespace sim {
namespace {

// Writes the owner even when it is null, so the caller never keeps a stale value; a null item
// gives null without being read.
Model* OwnerOf(const ProModelitem* item, Model** owner) {
  Model* model = item ? ModelOf(item->owner) : nullptr;
  if (owner) *owner = model;
  return model;
}

bool IsModelType(int type) { return type == PRO_ITEM_PART || type == PRO_ITEM_ASSEMBLY || type == kOtherModelType; }

}  // namespace

Feature* FeatureOf(const ProModelitem* item, Model** owner) {
  Model* model = OwnerOf(item, owner);
  // The model check comes first, so item is read only after OwnerOf has shown it non-null.
  return model && item->type == PRO_ITEM_FEATURE ? model->FindFeature(item->id) : nullptr;
}

Dimension* DimensionOf(const ProModelitem* item, Model** owner) {
  Model* model = OwnerOf(item, owner);
  return model && item->type == PRO_ITEM_DIMENSION ? model->FindDimension(item->id) : nullptr;
}

Layer* LayerOf(const ProModelitem* item, Model** owner) {
  Model* model = OwnerOf(item, owner);
  return model && item->type == PRO_ITEM_LAYER ? model->FindLayer(item->id) : nullptr;
}

ParameterList* ParametersOf(const ProModelitem* owner, Model** model) {
  Model* m = OwnerOf(owner, model);
  if (!m) return nullptr;
  if (owner->type == PRO_ITEM_FEATURE) {
    Feature* feature = m->FindFeature(owner->id);
    return feature ? &feature->parameters : nullptr;
  }
  // A model item answers only when it names that very model (same type and id); any other type or
  // id under the owner gives null.
  return owner->type == m->Type() && owner->id == m->Id() ? &m->Parameters() : nullptr;
}

Parameter* ParameterOf(const ProParameter* parameter, Model** model) {
  ParameterList* list = parameter ? ParametersOf(&parameter->owner, model) : nullptr;
  return list ? list->Find(parameter->name) : nullptr;
}

Model* ModelOfItem(Model& owner, int id) {
  // The model's own id gives the model itself; any other id must be a component feature whose
  // placed model is in session, so the id of an ordinary part feature gives null.
  if (id == owner.Id()) return &owner;
  Feature* feature = owner.FindFeature(id);
  return feature && feature->IsComponent() ? owner.ComponentModel(*feature) : nullptr;
}

bool ItemExists(Model& model, int type, int id) {
  // Model types go through ModelOfItem, so such an item counts only when it is the model itself or
  // a component found in session.
  if (IsModelType(type)) return ModelOfItem(model, id) != nullptr;
  switch (type) {
    case PRO_ITEM_FEATURE:
      return model.FindFeature(id) != nullptr;
    case PRO_ITEM_DIMENSION:
      return model.FindDimension(id) != nullptr;
    case PRO_ITEM_LAYER:
      return model.FindLayer(id) != nullptr;
    case PRO_ITEM_MATERIAL:
      return model.FindMaterial(id) != nullptr;
    default:
      // Every other type is taken as a geometry item: present only when the geometry files that id
      // under exactly this type.
      return model.Geometry().ItemType(id) == type;
  }
}

}  // namespace sim
