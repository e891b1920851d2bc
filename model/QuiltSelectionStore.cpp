// A selected quilt is stored with each of its surfaces and each edge of
// their contours, every item selected afresh (through the quilt's component
// path in an assembly).
#include "model/CPENSHelper2.h"
#include "model/LinkVisitActions.h"

// In an assembly the id is looked up in the component model of the current selection's path, and
// the new selection carries that path. A part's item is selected with no path.
ProError CPENSHelper2::StoreQuiltItem(int id, int itemType) {
  ProAsmcomppath path;
  ProMdl owner = m_model;
  const bool assembly = stored_selection::IsAssemblyModel(m_model);
  // An item whose component cannot be found is passed over with PRO_TK_CONTINUE.
  if (assembly && (ProSelectionAsmcomppathGet(m_currentSelection, &path) != PRO_TK_NO_ERROR ||
                   ProAsmcomppathMdlGet(&path, &owner) != PRO_TK_NO_ERROR)) {
    return PRO_TK_CONTINUE;
  }
  ProModelitem item;
  ProSelection selection = nullptr;
  if (ProModelitemInit(owner, id, itemType, &item) != PRO_TK_NO_ERROR ||
      ProSelectionAlloc(assembly ? &path : nullptr, &item, &selection) != PRO_TK_NO_ERROR) {
    return PRO_TK_CONTINUE;
  }
  // The store's result is not checked, and the selection is freed either way.
  StoreSelectionItem(selection, m_bsCurrentName);
  ProSelectionFree(&selection);
  return PRO_TK_NO_ERROR;
}

ProError CPENSHelper2::StoreSurfaceItem(ProSurface surface, ProError) {
  // This is kept for the contour visit, because VisitSurfaceContourEdges needs the surface for
  // ProContourEdgeVisit.
  m_currentSurface = surface;
  int id = 0;
  if (ProSurfaceIdGet(surface, &id) != PRO_TK_NO_ERROR) return PRO_TK_CONTINUE;
  // Any status other than PRO_TK_NO_ERROR is passed back, and the contours of that surface are
  // then not visited.
  if (const ProError status = StoreQuiltItem(id, PRO_ITEM_SURFACE)) return status;
  ProSurfaceContourVisit(surface, SelectionSurfaceContourVisitAction, nullptr, this);
  return PRO_TK_NO_ERROR;
}

ProError CPENSHelper2::VisitSurfaceContourEdges(ProContour contour, ProError) {
  ProContourEdgeVisit(m_currentSurface, contour, SelectionContourEdgeVisitAction, nullptr, this);
  return PRO_TK_NO_ERROR;
}

ProError CPENSHelper2::StoreEdgeItem(ProEdge edge, ProError) {
  int id = 0;
  if (ProEdgeIdGet(edge, &id) != PRO_TK_NO_ERROR) return PRO_TK_CONTINUE;
  return StoreQuiltItem(id, PRO_ITEM_EDGE);
}
