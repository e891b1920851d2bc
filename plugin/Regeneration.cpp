// The one regeneration rule of the module, for a part and for an assembly:
// unattached features are a warning, "regenerate again" is tried at most
// three times in all, anything else fails.
#include "plugin/CQXPlugInObject.h"
#include "plugin/CreoMessage.h"
#include "plugin/MessageKeys.h"

namespace {

constexpr int kMostRegenerations = 3;

}  // namespace

int CQXPlugInObject::RegenerationFlags() {
  bool active = false;
  if (ProMechanicaIsActive(&active) == PRO_TK_NO_ERROR && active) return kRegenSimulationFlags;
  return kRegenFlags;
}

HRESULT CQXPlugInObject::RegenerateModel(ProSolid solid, int flags) {
  ProError status = ProSolidRegenerate(solid, flags);
  for (int calls = 1; status == PRO_TK_REGEN_AGAIN && calls < kMostRegenerations; ++calls) {
    status = ProSolidRegenerate(solid, flags);
  }
  switch (status) {
    case PRO_TK_NO_ERROR:
      return S_OK;
    case PRO_TK_UNATTACHED_FEATS:
      ReportWarning(u"", keys::kRegenUnattached);
      ShowCreoMessage(keys::kRegenUnattachedMessage);
      return S_OK;
    case PRO_TK_REGEN_AGAIN:
      ShowCreoMessage(keys::kRegenAgainFailedMessage);
      ReportError(keys::kRegeneration);
      return E_FAIL;
    default:
      ReportError(keys::kRegeneration);
      return E_FAIL;
  }
}
