// Assembly components, component paths and their transforms, and the
// components that assembly features intersect.
#pragma once

#include "creo/Handles.h"

// The deepest component path an assembly can have.
constexpr int PRO_MAX_ASSEMBLY_LEVEL = 25;

// A component by the ids of the component features from the root down.
// No ids names the root itself.
struct ProAsmcomppath {
  ProSolid owner = nullptr;
  int compIdTable[PRO_MAX_ASSEMBLY_LEVEL]{};
  int tableNum = 0;
};

ProError ProAsmcomppathInit(ProSolid root, const int* ids, int count, ProAsmcomppath* path);
ProError ProAsmcomppathMdlGet(ProAsmcomppath* path, ProMdl* mdl);
// The component's placement: bottomUp true gives the transform from the
// component to the root, false the inverse.
ProError ProAsmcomppathTrfGet(ProAsmcomppath* path, bool bottomUp, ProMatrix matrix);
ProError ProMatrixInit(const ProVector x, const ProVector y, const ProVector z, const ProVector origin,
                       ProMatrix matrix);

// The component feature's model: PRO_TK_E_NOT_FOUND when it is not in session.
ProError ProAsmcompMdlGet(ProAsmcomp* component, ProMdl* mdl);
// The component model's type and name, also when it is not in session.
ProError ProAsmcompMdlNameGet(ProAsmcomp* component, int* type, ProMdlName name);

// Components that an assembly feature (a cut) intersects.
struct ProFeatintersectionObject;
using ProFeatintersection = ProFeatintersectionObject*;
// An array freed with ProFeatintersectionProarrayFree.
ProError ProFeatureAsmintersectionsCollect(ProFeature* feature, ProFeatintersection** intersections);
// The intersected component's path and a flag.
ProError ProFeatintersectionDataGet(ProFeatintersection intersection, ProAsmcomppath* path, int* flag);
ProError ProFeatintersectionProarrayFree(ProFeatintersection* intersections);
