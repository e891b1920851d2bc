// The TOOLKIT's feature calls and visits, answered from the session.
#include <vector>

#include "creo/Features.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/ItemLookup.h"
#include "sim/creo/Session.h"
#include "sim/creo/Text.h"
#include "sim/creo/Visit.h"

using sim::Feature;
using sim::Injected;
using sim::Model;
using sim::ModelOf;

namespace {

// The type name used when a feature has none of its own: assembly cuts, their copies and
// kFeatureCut all read "CUT", and any type not listed reads "FEATURE".
std::u16string DefaultTypeName(int type) {
  switch (type) {
    case PRO_FEAT_COMPONENT:
      return u"COMPONENT";
    case PRO_FEAT_DATUM_POINT:
      return u"DATUM POINT";
    case PRO_FEAT_ASSEMBLY_CUT:
    case PRO_FEAT_ASSEMBLY_CUT_COPY:
    case sim::kFeatureCut:
      return u"CUT";
    case sim::kFeatureProtrusion:
      return u"PROTRUSION";
    case sim::kFeatureHole:
      return u"HOLE";
    case sim::kFeatureRound:
      return u"ROUND";
    case sim::kFeatureDatumPlane:
      return u"DATUM PLANE";
    case sim::kFeatureDatumAxis:
      return u"DATUM AXIS";
    case sim::kFeatureDatumCurve:
      return u"DATUM CURVE";
    case sim::kFeatureCsys:
      return u"COORDINATE SYSTEM";
    case sim::kFeatureSurface:
      return u"SURFACE";
    default:
      return u"FEATURE";
  }
}

}  // namespace

// Every feature of the model, in feature order, is handed to the visit whatever its status; the
// filter decides what the action sees.
ProError ProSolidFeatVisit(ProSolid solid, ProFeatureAction action, ProFeatureFilter filter, void* data) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = ModelOf(solid);
  if (!model) return PRO_TK_BAD_INPUTS;
  std::vector<ProFeature> features;
  for (const auto& f : model->Features()) features.push_back(ProFeature{PRO_ITEM_FEATURE, f->id, solid});
  return sim::VisitItems(std::move(features), action, filter, data);
}

// itemType both picks the feature's geometry items and becomes the type of each handle, whose
// owner is the feature's owner.
ProError ProFeatureGeomitemVisit(ProFeature* feature, int itemType, ProGeomitemAction action,
                                 ProGeomitemFilter filter, void* data) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = nullptr;
  Feature* f = sim::FeatureOf(feature, &model);
  if (!f) return PRO_TK_BAD_INPUTS;
  std::vector<ProGeomitem> items;
  for (int id : model->Geometry().ItemsOfFeature(f->id, itemType))
    items.push_back(ProGeomitem{itemType, id, feature->owner});
  return sim::VisitItems(std::move(items), action, filter, data);
}

// Only checks that the id exists in the model; the handle it writes names the solid and id and
// holds nothing else.
ProError ProFeatureInit(ProSolid solid, int id, ProFeature* feature) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = ModelOf(solid);
  if (!model || !feature) return PRO_TK_BAD_INPUTS;
  if (!model->FindFeature(id)) return PRO_TK_E_NOT_FOUND;
  *feature = ProFeature{PRO_ITEM_FEATURE, id, solid};
  return PRO_TK_NO_ERROR;
}

ProError ProFeatureTypeGet(ProFeature* feature, int* type) {
  if (ProError status = Injected(__func__)) return status;
  Feature* f = sim::FeatureOf(feature);
  if (!f || !type) return PRO_TK_BAD_INPUTS;
  *type = f->type;
  return PRO_TK_NO_ERROR;
}

ProError ProFeatureStatusGet(ProFeature* feature, int* status) {
  // Named injected because status is the output parameter.
  if (ProError injected = Injected(__func__)) return injected;
  Feature* f = sim::FeatureOf(feature);
  if (!f || !status) return PRO_TK_BAD_INPUTS;
  *status = f->status;
  return PRO_TK_NO_ERROR;
}

ProError ProFeatureSubtypeGet(ProFeature* feature, ProName subtype) {
  if (ProError status = Injected(__func__)) return status;
  Feature* f = sim::FeatureOf(feature);
  if (!f || !subtype) return PRO_TK_BAD_INPUTS;
  return sim::CopyText(subtype, PRO_NAME_SIZE, f->subtype) ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS;
}

ProError ProFeatureTypenameGet(ProFeature* feature, ProName typeName) {
  if (ProError status = Injected(__func__)) return status;
  Feature* f = sim::FeatureOf(feature);
  if (!f || !typeName) return PRO_TK_BAD_INPUTS;
  // A feature's own type name wins over the default, e.g. a protrusion with an empty typeName
  // reads "PROTRUSION".
  const std::u16string text = f->typeName.empty() ? DefaultTypeName(f->type) : f->typeName;
  // The copy fails as bad inputs whenever CopyText refuses the text for a PRO_NAME_SIZE buffer.
  return sim::CopyText(typeName, PRO_NAME_SIZE, text) ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS;
}
