// Items on layers that are not shown: their quilts and curves are kept out
// of the part's bodies, so the part is sent as the user sees it.
#include "transfer/LayerVisitActions.h"
#include "transfer/PartDataCollector.h"
#include "transfer/ToolkitOwned.h"

namespace {

// A layer shown, or shown without taking part in selections, hides nothing.
bool HidesItems(int display) { return display != PRO_LAYER_DISPLAY_SHOWN && display != PRO_LAYER_DISPLAY_DEFAULT; }

}  // namespace

// Fills excludedIds from layers that hide their items; when the layer names can't be read nothing
// is added, and the result is always 0.
int PartDataCollector::CollectLayers() {
  ToolkitArray<ProName> names;
  int count = 0;
  if (ProMdlLayerNamesGetR19(model, names.Put(), &count) != PRO_TK_NO_ERROR) return 0;
  for (int i = 0; i < count; ++i) {
    ProLayer layer;
    int display = 0;
    // Layers that can't be read, or that show their items, are skipped.
    if (ProMdlLayerGet(model, names.Get()[i], &layer) != PRO_TK_NO_ERROR ||
        ProLayerDisplaystatusGet(&layer, &display) != PRO_TK_NO_ERROR || !HidesItems(display)) {
      continue;
    }
    ToolkitArray<ProLayerItem> items;
    int itemCount = 0;
    // Unreadable items skip only this layer.
    if (ProLayerItemsGet(&layer, items.Put(), &itemCount) != PRO_TK_NO_ERROR) continue;
    for (int k = 0; k < itemCount; ++k) {
      const ProLayerItem& item = items.Get()[k];
      switch (item.type) {
        // A quilt counts by the id the toolkit reports, added only when both calls succeed.
        case PRO_ITEM_QUILT: {
          ProQuilt quilt = nullptr;
          int id = 0;
          if (ProQuiltInit(model, item.id, &quilt) == PRO_TK_NO_ERROR && ProQuiltIdGet(quilt, &id) == PRO_TK_NO_ERROR)
            excludedIds.insert(id);
          break;
        }
        // A feature adds the ids of its quilts and curves through CollectLayerQuiltId and
        // CollectLayerCurveId.
        case PRO_ITEM_FEATURE: {
          ProFeature feature;
          if (ProFeatureInit(model, item.id, &feature) != PRO_TK_NO_ERROR) break;
          ProFeatureGeomitemVisit(&feature, PRO_ITEM_QUILT, LayerQuiltIdVisitAction, nullptr, this);
          ProFeatureGeomitemVisit(&feature, PRO_ITEM_CURVE, LayerCurveIdVisitAction, nullptr, this);
          break;
        }
        case PRO_ITEM_LAYER_ITEM: {
          ProFeature feature;
          // The item's own id is added, but only when it initializes as a feature.
          if (ProFeatureInit(model, item.id, &feature) == PRO_TK_NO_ERROR) excludedIds.insert(item.id);
          break;
        }
        case PRO_ITEM_CURVE: {
          ProCurve curve = nullptr;
          int id = 0;
          if (ProCurveInit(model, item.id, &curve) == PRO_TK_NO_ERROR && ProCurveIdGet(curve, &id) == PRO_TK_NO_ERROR)
            excludedIds.insert(id);
          break;
        }
        default:
          break;
      }
    }
  }
  return 0;
}

// Always continues the visit, so an item that doesn't convert to a quilt is passed over.
ProError PartDataCollector::CollectLayerQuiltId(ProGeomitem* item, ProError) {
  ProQuilt quilt = nullptr;
  int id = 0;
  if (ProGeomitemToQuilt(item, &quilt) == PRO_TK_NO_ERROR && ProQuiltIdGet(quilt, &id) == PRO_TK_NO_ERROR)
    excludedIds.insert(id);
  return PRO_TK_NO_ERROR;
}

// Works the same way as for quilts: a failed conversion adds nothing and the visit goes on.
ProError PartDataCollector::CollectLayerCurveId(ProGeomitem* item, ProError) {
  ProCurve curve = nullptr;
  int id = 0;
  if (ProGeomitemToCurve(item, &curve) == PRO_TK_NO_ERROR && ProCurveIdGet(curve, &id) == PRO_TK_NO_ERROR)
    excludedIds.insert(id);
  return PRO_TK_NO_ERROR;
}
