// The component a pass over the assembly tree visits: its model, and its
// type and model name as the component feature gives them.
#pragma once

#include "creo/Toolkit.h"

class CQXPlugInObject;

struct VisitedComponent {
  ProMdl model = nullptr;
  int type = 0;
  ProMdlName name{};
};

// PRO_TK_NO_ERROR with the component read. PRO_TK_CONTINUE when its model
// cannot be had: the count pass gave it no entry, and the pass goes on past
// it; with warn, a model missing from the session is reported with its
// name. Any other status: the type and name cannot be read, and the pass
// stops with that status.
ProError ReadVisitedComponent(ProFeature* feature, CQXPlugInObject& plugIn, bool warn, VisitedComponent& component);
