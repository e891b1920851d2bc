// The TOOLKIT's assembly calls: component paths and transforms, component
// models, and the components assembly cuts intersect.
#include <algorithm>
#include <set>

#include "creo/Assemblies.h"
#include "sim/creo/Array.h"
#include "sim/creo/ComponentPath.h"
#include "sim/creo/ItemLookup.h"
#include "sim/creo/Session.h"
#include "sim/creo/Text.h"

using sim::Injected;
using sim::Model;

// Fills the path with the root and its first count ids; any count from 0 to PRO_MAX_ASSEMBLY_LEVEL
// is accepted.
ProError ProAsmcomppathInit(ProSolid root, const int* ids, int count, ProAsmcomppath* path) {
  if (ProError status = Injected(__func__)) return status;
  // ids may be null only when count is 0; std::copy then copies nothing.
  if (!sim::ModelOf(root) || !path || count < 0 || count > PRO_MAX_ASSEMBLY_LEVEL || (count > 0 && !ids))
    return PRO_TK_BAD_INPUTS;
  *path = ProAsmcomppath{};
  path->owner = root;
  std::copy(ids, ids + count, path->compIdTable);
  path->tableNum = count;
  return PRO_TK_NO_ERROR;
}

ProError ProAsmcomppathMdlGet(ProAsmcomppath* path, ProMdl* mdl) {
  if (ProError status = Injected(__func__)) return status;
  if (!path || !mdl || !sim::ModelOf(path->owner)) return PRO_TK_BAD_INPUTS;
  // Any level whose component is missing, is not a component, or whose model is not in session
  // ends in not-found.
  Model* model = sim::ResolvePath(*path);
  if (!model) return PRO_TK_E_NOT_FOUND;
  *mdl = model->Handle();
  return PRO_TK_NO_ERROR;
}

ProError ProAsmcomppathTrfGet(ProAsmcomppath* path, bool bottomUp, ProMatrix matrix) {
  if (ProError status = Injected(__func__)) return status;
  if (!path || !matrix || !sim::ModelOf(path->owner)) return PRO_TK_BAD_INPUTS;
  const auto placement = sim::PathPlacement(*path);
  if (!placement) return PRO_TK_E_NOT_FOUND;
  (bottomUp ? *placement : placement->Inverse()).CopyTo(matrix);
  return PRO_TK_NO_ERROR;
}

// x, y and z become the first three rows with 0 in the last column, and origin becomes the fourth
// row ending in 1: an origin of (5, 0, 0) puts 5 in matrix[3][0].
ProError ProMatrixInit(const ProVector x, const ProVector y, const ProVector z, const ProVector origin,
                       ProMatrix matrix) {
  if (ProError status = Injected(__func__)) return status;
  if (!x || !y || !z || !origin || !matrix) return PRO_TK_BAD_INPUTS;
  const double* rows[3] = {x, y, z};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) matrix[r][c] = rows[r][c];
    matrix[r][3] = 0;
  }
  for (int c = 0; c < 3; ++c) matrix[3][c] = origin[c];
  matrix[3][3] = 1;
  return PRO_TK_NO_ERROR;
}

ProError ProAsmcompMdlGet(ProAsmcomp* component, ProMdl* mdl) {
  if (ProError status = Injected(__func__)) return status;
  Model* owner = nullptr;
  // FeatureOf also hands back the model that owns the feature, and that model resolves the
  // component's model.
  sim::Feature* feature = sim::FeatureOf(component, &owner);
  if (!feature || !feature->IsComponent() || !mdl) return PRO_TK_BAD_INPUTS;
  Model* model = owner->ComponentModel(*feature);
  if (!model) return PRO_TK_E_NOT_FOUND;
  *mdl = model->Handle();
  return PRO_TK_NO_ERROR;
}

ProError ProAsmcompMdlNameGet(ProAsmcomp* component, int* type, ProMdlName name) {
  if (ProError status = Injected(__func__)) return status;
  sim::Feature* feature = sim::FeatureOf(component);
  if (!feature || !feature->IsComponent() || !type || !name) return PRO_TK_BAD_INPUTS;
  *type = feature->componentType;
  // The type is written before the name is copied, so a refused name still leaves the type set.
  return sim::CopyText(name, PRO_MDLNAME_SIZE, feature->componentName) ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS;
}

// An intersection the session hands out in an array; freed with the array.
struct ProFeatintersectionObject {
  ProAsmcomppath path;
  int flag = 0;
};

namespace {

// Every intersection object handed out and not yet freed; ProFeatintersectionDataGet refuses any
// pointer that is not here.
std::set<ProFeatintersection>& LiveIntersections() {
  static std::set<ProFeatintersection> live;
  return live;
}

}  // namespace

ProError ProFeatureAsmintersectionsCollect(ProFeature* feature, ProFeatintersection** intersections) {
  if (ProError status = Injected(__func__)) return status;
  sim::Feature* f = sim::FeatureOf(feature);
  if (!f || !intersections) return PRO_TK_BAD_INPUTS;
  // An array of pointers, one per intersection the cut lists; a cut with none gives an empty live
  // array.
  ProFeatintersection* array = sim::MakeArray<ProFeatintersection>(static_cast<int>(f->intersections.size()));
  for (std::size_t i = 0; i < f->intersections.size(); ++i) {
    const auto& source = f->intersections[i];
    auto* object = new ProFeatintersectionObject();
    // The path starts at the feature's owner, as the stored ids run from the root down.
    object->path.owner = feature->owner;
    // A stored path longer than PRO_MAX_ASSEMBLY_LEVEL is cut to its first PRO_MAX_ASSEMBLY_LEVEL
    // ids.
    object->path.tableNum = static_cast<int>(std::min<std::size_t>(source.path.size(), PRO_MAX_ASSEMBLY_LEVEL));
    std::copy(source.path.begin(), source.path.begin() + object->path.tableNum, object->path.compIdTable);
    object->flag = source.flag;
    LiveIntersections().insert(object);
    array[i] = object;
  }
  *intersections = array;
  return PRO_TK_NO_ERROR;
}

ProError ProFeatintersectionDataGet(ProFeatintersection intersection, ProAsmcomppath* path, int* flag) {
  if (ProError status = Injected(__func__)) return status;
  if (!intersection || !LiveIntersections().count(intersection) || !path || !flag) return PRO_TK_BAD_INPUTS;
  *path = intersection->path;
  *flag = intersection->flag;
  return PRO_TK_NO_ERROR;
}

ProError ProFeatintersectionProarrayFree(ProFeatintersection* intersections) {
  if (ProError status = Injected(__func__)) return status;
  // A null pointer or one not handed out is refused before any element is read.
  if (!sim::IsLiveArray(intersections)) return PRO_TK_BAD_INPUTS;
  // Read before FreeArray, because after it ArrayCount answers 0.
  const int count = sim::ArrayCount(intersections);
  for (int i = 0; i < count; ++i) {
    LiveIntersections().erase(intersections[i]);
    delete intersections[i];
  }
  sim::FreeArray(intersections);
  return PRO_TK_NO_ERROR;
}
