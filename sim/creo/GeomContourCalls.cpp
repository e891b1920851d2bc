// The TOOLKIT's contour functions: the outer and inner boundaries of a
// surface, each running its edges in one fixed order.
#include "sim/creo/Model.h"  // first: its Handle() is also an OpenCASCADE macro

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

#include <algorithm>

#include "creo/Surfaces.h"
#include "sim/creo/FailureInjector.h"
#include "sim/creo/GeomGuard.h"
#include "sim/creo/GeomHandles.h"
#include "sim/creo/GeomRecords.h"
#include "sim/creo/Visit.h"

using namespace sim;

// Injected(__func__) is checked first, so a failure set up for this function is returned before
// any argument is looked at. The traversal code is then copied from the contour as stored.
ProError ProContourTraversalGet(ProContour contour, int* traversal) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(contour) || !traversal) return PRO_TK_BAD_INPUTS;
    *traversal = contour->traversal;
    return PRO_TK_NO_ERROR;
  });
}

// A null inner->container is still written to *container and then reported as PRO_TK_E_NOT_FOUND.
// The inner contour must lie on a surface of owner; otherwise the call gives PRO_TK_BAD_INPUTS.
ProError ProContainingContourFind(ProSolid owner, ProContour inner, ProContour* container) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!GeometryOf(owner) || !Live(inner) || OwnerOf(*inner->surface) != owner || !container) return PRO_TK_BAD_INPUTS;
    *container = inner->container;
    return inner->container ? PRO_TK_NO_ERROR : PRO_TK_E_NOT_FOUND;
  });
}

// The contour must belong to the given surface. Its edges are copied into a local list, in the
// contour's stored order, before any action runs.
ProError ProContourEdgeVisit(ProSurface surface, ProContour contour, ProEdgeAction action, ProEdgeFilter filter,
                             void* data) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(surface) || !Live(contour) || contour->surface != surface) return PRO_TK_BAD_INPUTS;
    std::vector<ProEdge> edges;
    for (const GeomEdgeUse& use : contour->edges) edges.push_back(use.edge);
    return VisitItems(std::move(edges), action, filter, data);
  });
}

ProError ProContourBoundbox3dCompute(ProSurface surface, ProContour contour, ProOutline box) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(surface) || !Live(contour) || contour->surface != surface || !box) return PRO_TK_BAD_INPUTS;
    Bnd_Box bounds;
    // The box is the union of each edge's optimal bounds, built with neither triangulation nor
    // shape tolerance, so it fits the curves themselves.
    for (const GeomEdgeUse& use : contour->edges) BRepBndLib::AddOptimal(use.edge->edge, bounds, false, false);
    // box[0] takes the minimum corner and box[1] the maximum.
    Copy(bounds.CornerMin().XYZ(), box[0]);
    Copy(bounds.CornerMax().XYZ(), box[1]);
    return PRO_TK_NO_ERROR;
  });
}
