// The TOOLKIT's layer calls, answered from the session.
#include <vector>

#include "creo/Arrays.h"
#include "creo/Layers.h"
#include "sim/creo/Array.h"
#include "sim/creo/ItemLookup.h"
#include "sim/creo/Session.h"
#include "sim/creo/Text.h"
#include "sim/creo/Visit.h"

using sim::Injected;
using sim::Model;

ProError ProMdlLayerNamesGetR19(ProMdl mdl, ProName** names, int* count) {
  // Each call first asks Injected for a status set for it by name; a non-zero one is answered
  // before any input is checked.
  if (ProError status = Injected(__func__)) return status;
  Model* model = sim::ModelOf(mdl);
  if (!model || !names || !count) return PRO_TK_BAD_INPUTS;
  const auto& layers = model->Layers();
  // The array is sized to the layer count; a model without layers gives an empty array and a count
  // of 0.
  ProName* array = sim::MakeArray<ProName>(static_cast<int>(layers.size()));
  for (std::size_t i = 0; i < layers.size(); ++i) sim::CopyName(array[i], layers[i].name);
  *names = array;
  *count = static_cast<int>(layers.size());
  return PRO_TK_NO_ERROR;
}

ProError ProMdlLayerGet(ProMdl mdl, const char16_t* name, ProLayer* layer) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = sim::ModelOf(mdl);
  if (!model || !name || !layer) return PRO_TK_BAD_INPUTS;
  // The match goes through FindLayer's SameName comparison, not an exact comparison of the text.
  const sim::Layer* found = model->FindLayer(std::u16string_view(name));
  if (!found) return PRO_TK_E_NOT_FOUND;
  *layer = ProLayer{PRO_ITEM_LAYER, found->id, mdl};
  return PRO_TK_NO_ERROR;
}

ProError ProLayerDisplaystatusGet(ProLayer* layer, int* status) {
  if (ProError injected = Injected(__func__)) return injected;
  const sim::Layer* l = sim::LayerOf(layer);
  // A null layer, a dead owner or a non-layer type all make LayerOf answer null, reported here as
  // bad inputs.
  if (!l || !status) return PRO_TK_BAD_INPUTS;
  *status = l->display;
  return PRO_TK_NO_ERROR;
}

ProError ProLayerItemsGet(ProLayer* layer, ProLayerItem** items, int* count) {
  if (ProError status = Injected(__func__)) return status;
  const sim::Layer* l = sim::LayerOf(layer);
  if (!l || !items || !count) return PRO_TK_BAD_INPUTS;
  *items = sim::MakeArray(l->items);
  *count = static_cast<int>(l->items.size());
  return PRO_TK_NO_ERROR;
}

ProError ProMdlLayerVisit(ProMdl mdl, ProLayerAction action, ProLayerFilter filter, void* data) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = sim::ModelOf(mdl);
  if (!model) return PRO_TK_BAD_INPUTS;
  std::vector<ProLayer> layers;
  // Handles are gathered in the model's layer order before VisitItems applies the filter and the
  // action to each.
  for (const auto& l : model->Layers()) layers.push_back(ProLayer{PRO_ITEM_LAYER, l.id, mdl});
  return sim::VisitItems(std::move(layers), action, filter, data);
}
