// Layers of a model and their items.
#pragma once

#include "creo/Handles.h"

// Layer display status: shown, shown without taking part in selections, hidden.
constexpr int PRO_LAYER_DISPLAY_SHOWN = 1;
constexpr int PRO_LAYER_DISPLAY_DEFAULT = 2;
constexpr int PRO_LAYER_DISPLAY_HIDDEN = 3;

// The names of the model's layers: an array freed with ProArrayFree.
ProError ProMdlLayerNamesGetR19(ProMdl mdl, ProName** names, int* count);
ProError ProMdlLayerGet(ProMdl mdl, const char16_t* name, ProLayer* layer);
ProError ProLayerDisplaystatusGet(ProLayer* layer, int* status);
// The layer's items (type, id, owner): an array freed with ProArrayFree.
ProError ProLayerItemsGet(ProLayer* layer, ProLayerItem** items, int* count);

using ProLayerAction = ProError (*)(ProLayer* layer, ProError status, void* data);
using ProLayerFilter = ProError (*)(ProLayer* layer, void* data);
ProError ProMdlLayerVisit(ProMdl mdl, ProLayerAction action, ProLayerFilter filter, void* data);
