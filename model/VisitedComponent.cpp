/*
 * Reads a component's model first and its type and name after, so that a pass can skip any
 * component that has no model.
 */
#include "model/VisitedComponent.h"

#include "plugin/CQXPlugInObject.h"
#include "plugin/MessageKeys.h"

ProError ReadVisitedComponent(ProFeature* feature, CQXPlugInObject& plugIn, bool warn, VisitedComponent& component) {
  // The warning needs all three conditions: the caller asked for it, the model is not found, and
  // the feature can still give the name.
  if (const ProError status = ProAsmcompMdlGet(feature, &component.model)) {
    if (warn && status == PRO_TK_E_NOT_FOUND &&
        ProAsmcompMdlNameGet(feature, &component.type, component.name) == PRO_TK_NO_ERROR)
      plugIn.ReportWarning(component.name, keys::kSkipPart);
    return PRO_TK_CONTINUE;
  }
  return ProAsmcompMdlNameGet(feature, &component.type, component.name);
}
