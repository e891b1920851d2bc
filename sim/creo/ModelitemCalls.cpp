// The TOOLKIT's model-item calls, answered from the session.
#include "creo/Models.h"
#include "sim/creo/ItemLookup.h"
#include "sim/creo/Session.h"
#include "sim/creo/Text.h"

using sim::Injected;
using sim::Model;
using sim::ModelOf;

namespace {

// The name of an item as the CAD program shows it; empty when it has none.
std::u16string NameOf(Model& model, const ProModelitem& item) {
  // An item carrying the model's own type and id, as ProMdlToModelitem builds it, names the model
  // itself.
  if (item.type == model.Type() && item.id == model.Id()) return model.Name();
  switch (item.type) {
    case PRO_ITEM_FEATURE:
      // Features, layers, dimensions and materials are looked up in their own tables; a missing
      // one gives an empty name, which ProModelitemNameGet reports as not found.
      if (sim::Feature* f = model.FindFeature(item.id)) return f->name;
      return {};
    case PRO_ITEM_LAYER:
      if (sim::Layer* l = model.FindLayer(item.id)) return l->name;
      return {};
    case PRO_ITEM_DIMENSION:
      if (sim::Dimension* d = model.FindDimension(item.id)) return d->symbol;
      return {};
    case PRO_ITEM_MATERIAL:
      if (sim::Material* m = model.FindMaterial(item.id)) return m->name;
      return {};
    default:
      // Any other type is named through ItemName only once ItemExists confirms the type and id.
      return sim::ItemExists(model, item.type, item.id) ? model.ItemName(item.id) : std::u16string();
  }
}

}  // namespace

ProError ProMdlToModelitem(ProMdl mdl, ProModelitem* item) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = ModelOf(mdl);
  if (!model || !item) return PRO_TK_BAD_INPUTS;
  *item = ProModelitem{model->Type(), model->Id(), model->Handle()};
  return PRO_TK_NO_ERROR;
}

ProError ProModelitemInit(ProMdl owner, int id, int type, ProModelitem* item) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = ModelOf(owner);
  if (!model || !item) return PRO_TK_BAD_INPUTS;
  // The owner handle is stored exactly as given once the item is confirmed to exist.
  if (!sim::ItemExists(*model, type, id)) return PRO_TK_E_NOT_FOUND;
  *item = ProModelitem{type, id, owner};
  return PRO_TK_NO_ERROR;
}

ProError ProModelitemByNameInit(ProMdl owner, int type, const char16_t* name, ProModelitem* item) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = ModelOf(owner);
  if (!model || !name || !item) return PRO_TK_BAD_INPUTS;
  int id = 0;
  // Lookup by name covers only materials, features and layers; any other type is not found,
  // whatever the name.
  if (type == PRO_ITEM_MATERIAL) {
    sim::Material* m = model->FindMaterial(name);
    if (!m) return PRO_TK_E_NOT_FOUND;
    id = m->id;
  } else if (type == PRO_ITEM_FEATURE) {
    // Among features sharing a name, FindFeature's match is the one whose id is returned.
    sim::Feature* f = model->FindFeature(std::u16string_view(name));
    if (!f) return PRO_TK_E_NOT_FOUND;
    id = f->id;
  } else if (type == PRO_ITEM_LAYER) {
    sim::Layer* l = model->FindLayer(std::u16string_view(name));
    if (!l) return PRO_TK_E_NOT_FOUND;
    id = l->id;
  } else {
    return PRO_TK_E_NOT_FOUND;
  }
  *item = ProModelitem{type, id, owner};
  return PRO_TK_NO_ERROR;
}

ProError ProModelitemMdlGet(const ProModelitem* item, ProMdl* mdl) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = item ? ModelOf(item->owner) : nullptr;
  if (!model || !mdl) return PRO_TK_BAD_INPUTS;
  // Only part, assembly and layer-item items lead to a model; the id is resolved within the owner
  // by ModelOfItem.
  if (item->type != PRO_ITEM_PART && item->type != PRO_ITEM_ASSEMBLY && item->type != PRO_ITEM_LAYER_ITEM)
    return PRO_TK_BAD_INPUTS;
  Model* target = sim::ModelOfItem(*model, item->id);
  if (!target) return PRO_TK_E_NOT_FOUND;
  *mdl = target->Handle();
  return PRO_TK_NO_ERROR;
}

ProError ProModelitemNameGet(const ProModelitem* item, ProName name) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = item ? ModelOf(item->owner) : nullptr;
  if (!model || !name) return PRO_TK_BAD_INPUTS;
  const std::u16string text = NameOf(*model, *item);
  // An item without a name is not found rather than returned as an empty string.
  if (text.empty()) return PRO_TK_E_NOT_FOUND;
  // A name too long for a ProName buffer is reported as bad input.
  return sim::CopyText(name, PRO_NAME_SIZE, text) ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS;
}

ProError ProModelitemIsHidden(const ProModelitem* item, bool* hidden) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = item ? ModelOf(item->owner) : nullptr;
  if (!model || !hidden) return PRO_TK_BAD_INPUTS;
  // The item's existence is checked first, so an unknown id is not found rather than reported as
  // visible.
  if (!sim::ItemExists(*model, item->type, item->id)) return PRO_TK_E_NOT_FOUND;
  *hidden = model->IsHidden(item->type, item->id);
  return PRO_TK_NO_ERROR;
}

ProError ProGeomitemIsInactive(const ProGeomitem* item, bool* inactive) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = item ? ModelOf(item->owner) : nullptr;
  if (!model || !inactive) return PRO_TK_BAD_INPUTS;
  if (!sim::ItemExists(*model, item->type, item->id)) return PRO_TK_E_NOT_FOUND;
  *inactive = model->IsInactive(item->id);
  return PRO_TK_NO_ERROR;
}
