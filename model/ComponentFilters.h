// The filters of the component passes, and the test whether a model holds
// an active quilt. A filter answers PRO_TK_CONTINUE to keep a feature from
// the pass's action.
#pragma once

#include "creo/Toolkit.h"

// Components that are active and shown (the count, update and transfer
// passes at the root, the count pass at every level).
ProError ComponentVisitFilter(ProFeature* feature, void* data);
// The same test, for the record pass.
ProError ComponentRecordVisitFilter(ProFeature* feature, void* data);
// The same test below the root, for the transfer and update passes; a
// component whose feature failed is reported as skipped (the data is the
// walk record).
ProError NestedComponentVisitFilter(ProFeature* feature, void* data);
// Active assembly cuts whose model is not hidden.
ProError IntersectionComponentVisitFilter(ProFeature* feature, void* data);

// The quilt visit that tells whether a model has an active quilt.
ProError NullQuiltVisitAction(ProQuilt quilt, ProError status, void* data);
ProError ActiveQuiltVisitFilter(ProQuilt quilt, void* model);
bool HasActiveQuilt(ProMdl model);
