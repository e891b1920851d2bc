// Layers as named selections: after the bodies of a part are sent, every
// host face and edge on a shown layer gets "NamedSelection:" and the layer's
// name. A face names every piece it was split into and every edge of its
// contours; in the facet modes a surface's face is named by its running
// number.
#include "plugin/KeyFilter.h"
#include "transfer/LayerVisitActions.h"
#include "transfer/NamedSelectionNames.h"
#include "transfer/PartDataCollector.h"
#include "transfer/ToolkitOwned.h"

namespace {

// A filter that passes every shown layer whatever its name.
constexpr std::u16string_view kAnyLayerKey = u"Layer";

}  // namespace

ProError PartDataCollector::VisitLayers(ProMdl layerModel) {
  return ProMdlLayerVisit(layerModel, LayerVisitAction, nullptr, this);
}

ProError PartDataCollector::OnLayer(ProLayer* layer, ProError) {
  int display = 0;
  if (ProLayerDisplaystatusGet(layer, &display) != PRO_TK_NO_ERROR || display != PRO_LAYER_DISPLAY_SHOWN)
    return PRO_TK_NO_ERROR;
  ProName name{};
  if (ProModelitemNameGet(layer, name) != PRO_TK_NO_ERROR) {
    // Never the last layer's name on this layer's items.
    layerName.Empty();
    return PRO_TK_NO_ERROR;
  }
  layerName = BstrHolder(name);
  if (layerFilter) {
    if (layerFilter->IsEmpty()) return PRO_TK_NO_ERROR;
    const bool named = layerFilter->MatchInclude(layerName.View(), KeyFilter::kMatchStart, true) &&
                       !layerFilter->MatchExclude(layerName.View(), KeyFilter::kMatchStart, false);
    const bool anyLayer = layerFilter->MatchInclude(kAnyLayerKey, KeyFilter::kMatchEither, false);
    if (!named && !anyLayer) return PRO_TK_NO_ERROR;
  }

  ToolkitArray<ProLayerItem> items;
  int count = 0;
  if (ProLayerItemsGet(layer, items.Put(), &count) != PRO_TK_NO_ERROR) return PRO_TK_NO_ERROR;
  const ProMdl owner = layer->owner;
  for (int i = 0; i < count; ++i) {
    const ProLayerItem& item = items.Get()[i];
    switch (item.type) {
      case PRO_ITEM_QUILT: {
        ProQuilt quilt = nullptr;
        if (ProQuiltInit(owner, item.id, &quilt) == PRO_TK_NO_ERROR)
          ProQuiltSurfaceVisit(quilt, LayerSurfaceVisitAction, nullptr, this);
        break;
      }
      case PRO_ITEM_PART:
      case PRO_ITEM_LAYER_ITEM: {
        ProModelitem part;
        ProMdl partModel = nullptr;
        if (ProModelitemInit(owner, item.id, PRO_ITEM_PART, &part) != PRO_TK_NO_ERROR ||
            ProModelitemMdlGet(&part, &partModel) != PRO_TK_NO_ERROR) {
          break;
        }
        ProSolidSurfaceVisit(partModel, LayerSurfaceVisitAction, nullptr, this);
        // The part's quilts are on its layer too; a layer item stands for its solid only.
        if (item.type == PRO_ITEM_PART) ProSolidQuiltVisit(partModel, LayerQuiltVisitAction, nullptr, this);
        break;
      }
      case PRO_ITEM_FEATURE: {
        ProFeature feature;
        if (ProFeatureInit(owner, item.id, &feature) == PRO_TK_NO_ERROR)
          ProFeatureGeomitemVisit(&feature, PRO_ITEM_SURFACE, LayerItemVisitAction, nullptr, this);
        break;
      }
      case PRO_ITEM_POINT:
      case PRO_ITEM_CURVE: {
        // Points and curves carry no named selection.
        ProModelitem other;
        ProModelitemInit(owner, item.id, item.type, &other);
        break;
      }
      default:
        break;
    }
  }
  return PRO_TK_NO_ERROR;
}

ProError PartDataCollector::OnLayerItem(ProGeomitem* item, ProError) {
  ProSurface surface = nullptr;
  if (ProGeomitemToSurface(item, &surface) == PRO_TK_NO_ERROR) OnLayerSurface(surface, PRO_TK_NO_ERROR);
  ProEdge edge = nullptr;
  if (ProGeomitemToEdge(item, &edge) == PRO_TK_NO_ERROR) OnLayerEdge(edge, PRO_TK_NO_ERROR);
  ProQuilt quilt = nullptr;
  if (ProGeomitemToQuilt(item, &quilt) == PRO_TK_NO_ERROR)
    ProQuiltSurfaceVisit(quilt, LayerSurfaceVisitAction, nullptr, this);
  return PRO_TK_NO_ERROR;
}

ProError PartDataCollector::OnLayerSurface(ProSurface surface, ProError) {
  int id = 0;
  if (ProSurfaceIdGet(surface, &id) != PRO_TK_NO_ERROR) return PRO_TK_NO_ERROR;
  const std::u16string name = PrefixedSelectionName(layerName.View());
  if (geometryMode != 0) {
    // The facet modes know a surface's face by its running number.
    const auto number = curveNumbers.find(id);
    if (number == curveNumbers.end()) return PRO_TK_NO_ERROR;
    namedSelections.emplace(static_cast<std::uint32_t>(number->second), BstrHolder(name));
  } else {
    HostEntity* face = FindHostFace(id);
    if (!face) return PRO_TK_NO_ERROR;
    const std::int32_t hostId = HostIdOf(face);
    const auto pieces = facePieces.find(hostId);
    if (pieces == facePieces.end()) {
      namedSelections.emplace(static_cast<std::uint32_t>(hostId), BstrHolder(name));
    } else {
      for (std::int32_t piece : pieces->second)
        namedSelections.emplace(static_cast<std::uint32_t>(piece), BstrHolder(name));
    }
  }
  currentSurface = surface;
  ProSurfaceContourVisit(surface, LayerContourVisitAction, nullptr, this);
  return PRO_TK_NO_ERROR;
}

ProError PartDataCollector::VisitLayerContourEdges(ProContour contour, ProError) {
  ProContourEdgeVisit(currentSurface, contour, LayerEdgeVisitAction, nullptr, this);
  return PRO_TK_NO_ERROR;
}

ProError PartDataCollector::OnLayerEdge(ProEdge edge, ProError) {
  int id = 0;
  if (ProEdgeIdGet(edge, &id) != PRO_TK_NO_ERROR) return PRO_TK_NO_ERROR;
  if (HostEntity* entity = FindHostEdge(id))
    namedSelections.emplace(static_cast<std::uint32_t>(HostIdOf(entity)),
                            BstrHolder(PrefixedSelectionName(layerName.View())));
  return PRO_TK_NO_ERROR;
}

ProError PartDataCollector::VisitLayerQuiltSurfaces(ProQuilt quilt, ProError) {
  ProQuiltSurfaceVisit(quilt, LayerSurfaceVisitAction, nullptr, this);
  return PRO_TK_NO_ERROR;
}
