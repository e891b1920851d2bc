// The intersection visits: the components that assembly cuts intersect,
// recorded with their paths from the root so that the part transfer reads
// each of them on its own.
#include <vector>

#include "model/ComponentFilters.h"
#include "model/ComponentPasses.h"
#include "model/ComponentQueue.h"
#include "model/GuardedCallback.h"
#include "plugin/CQXPlugInObject.h"

namespace {

// The intersections of one cut. One that cannot be read, or whose path from
// the root would be deeper than an assembly can be, is passed over, and so
// is a cut whose intersections cannot be collected: the other cuts of the
// level still count.
ProError RecordIntersections(ProFeature* feature, ComponentWalkRecord& record) {
  CQXPlugInObject& plugIn = *record.plugIn;
  if (plugIn.IsCancelled()) return PRO_TK_USER_ABORT;
  ProFeatintersection* intersections = nullptr;
  int count = 0;
  if (ProFeatureAsmintersectionsCollect(feature, &intersections) != PRO_TK_NO_ERROR ||
      ProArraySizeGet(intersections, &count) != PRO_TK_NO_ERROR) {
    if (intersections) ProFeatintersectionProarrayFree(intersections);
    return PRO_TK_NO_ERROR;
  }
  for (int i = 0; i < count; ++i) {
    ProAsmcomppath relative;
    int flag = 0;
    if (ProFeatintersectionDataGet(intersections[i], &relative, &flag) != PRO_TK_NO_ERROR) continue;
    // The cut's paths start at the assembly that owns it; the level's own
    // path puts them below the root.
    std::vector<int> ids = record.levelPath;
    ids.insert(ids.end(), relative.compIdTable, relative.compIdTable + relative.tableNum);
    if (ids.size() > static_cast<std::size_t>(PRO_MAX_ASSEMBLY_LEVEL)) continue;
    ComponentRecord component;
    if (ProAsmcomppathInit(plugIn.GetRootModel(), ids.data(), static_cast<int>(ids.size()), &component.path) !=
        PRO_TK_NO_ERROR)
      continue;
    component.flag = flag;
    plugIn.GetComponentRecords()->push_back(component);
  }
  ProFeatintersectionProarrayFree(intersections);
  return PRO_TK_NO_ERROR;
}

}  // namespace

ProError IntersectionComponentVisitAction(ProFeature* feature, ProError, void* data) {
  return GuardCallback([&] { return RecordIntersections(feature, *static_cast<ComponentWalkRecord*>(data)); });
}

ProError VisitComponentIntersections(ProMdl subassembly, ComponentWalkRecord& record) {
  ComponentWalkRecord level = record.Below(record.hostPart.Get());
  const bool placeholder =
      record.plugIn->GetTransferParameters() != 0 && ComponentQueue().Front() == kPlaceholderEntry;
  if (placeholder) ComponentQueue().TakeFront();
  const ProError visited =
      ProSolidFeatVisit(subassembly, IntersectionComponentVisitAction, IntersectionComponentVisitFilter, &level);
  if (visited == PRO_TK_USER_ABORT) return visited;
  return placeholder ? PRO_TK_E_FOUND : visited;
}
