// The passes of an assembly walk: feature visits over the component tree
// that all take their component entries from the front of the
// ComponentQueue in the order the count pass appended them.
//
// Every action tests the transfer's cancel first: a cancel ends each pass
// with PRO_TK_USER_ABORT at once, at every level.
#pragma once

#include "creo/Toolkit.h"
#include "model/ComponentWalkRecord.h"

// What the count pass carries down the tree: the root and the ids of the
// levels above, the depth (1 for the root's components) and the plug-in.
struct ComponentCountRecord {
  ProAsmcomppath path;
  int depth = 1;
  CQXPlugInObject* plugIn = nullptr;
};

// Count pass: appends one entry per component (a sub-assembly's before its
// components'), "PEPIPlaceholder" for a component without geometry of its
// own. The data is a ComponentCountRecord.
ProError ComponentQueueVisitAction(ProFeature* feature, ProError status, void* data);

// Transfer pass: hands each component to ProcessComponentPart and builds the
// host's part structure (containers for sub-assemblies when parameters are
// not transferred). The data is the walk record of the level.
ProError ComponentTransferVisitAction(ProFeature* feature, ProError status, void* data);

// Update pass of a refresh: writes each part's stored values back into its
// model, noting in the component-name map the models whose values could not
// be written; takes entries from the UpdateQueue. The data is the walk
// record of the level (with the input storage).
ProError ComponentUpdateVisitAction(ProFeature* feature, ProError status, void* data);

// Record pass of smart update: notes in the component-record map the part
// models whose current transform differs from the stored one (or cannot be
// read). The data is the walk record of the level.
ProError ComponentRecordVisitAction(ProFeature* feature, ProError status, void* data);

// Intersection visits: records the components that the level's assembly
// cuts intersect, with their paths from the root. The data is the walk
// record of the level whose features are visited.
ProError IntersectionComponentVisitAction(ProFeature* feature, ProError status, void* data);
// The intersection visit of the sub-assembly being handled in the record's
// level. PRO_TK_E_FOUND when the sub-assembly is a placeholder, whose entry
// has been taken.
ProError VisitComponentIntersections(ProMdl subassembly, ComponentWalkRecord& record);
