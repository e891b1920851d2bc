/*
 * Filters for feature and quilt visits, each running its test inside GuardCallback, where
 * PRO_TK_NO_ERROR hands the item to the visit's action and PRO_TK_CONTINUE keeps it out. Three
 * component filters share ComponentTest, which keeps active, shown component features; the nested
 * one also reports a component whose status is kFailedComponent. The assembly-cut filter checks
 * whether the cut's model is hidden, and HasActiveQuilt runs a quilt visit whose action does
 * nothing and whose filter keeps quilts not marked inactive.
 */
#include "model/ComponentFilters.h"

#include "model/ComponentWalkRecord.h"
#include "model/GuardedCallback.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/MessageKeys.h"

namespace {

// A feature status the CAD program gives a component whose placement failed.
constexpr int kFailedComponent = 6;

// Whether the feature is an active, shown component; the status it has when
// it could be read.
ProError ComponentTest(ProFeature* feature, int* readStatus) {
  int type = 0;
  ProFeatureTypeGet(feature, &type);
  if (type != PRO_FEAT_COMPONENT) return PRO_TK_CONTINUE;
  int status = 0;
  // A status that can't be read skips this test, so the feature goes on to the hidden test and
  // readStatus keeps the caller's value.
  if (ProFeatureStatusGet(feature, &status) == PRO_TK_NO_ERROR) {
    if (readStatus) *readStatus = status;
    if (status != PRO_FEAT_ACTIVE) return PRO_TK_CONTINUE;
  }
  bool hidden = false;
  // A hidden flag that can't be read counts as shown.
  if (ProModelitemIsHidden(feature, &hidden) == PRO_TK_NO_ERROR && hidden) return PRO_TK_CONTINUE;
  return PRO_TK_NO_ERROR;
}

}  // namespace

ProError ComponentVisitFilter(ProFeature* feature, void*) {
  return GuardCallback([&] { return ComponentTest(feature, nullptr); });
}

ProError ComponentRecordVisitFilter(ProFeature* feature, void*) {
  return GuardCallback([&] { return ComponentTest(feature, nullptr); });
}

ProError NestedComponentVisitFilter(ProFeature* feature, void* data) {
  return GuardCallback([&] {
    // Starting at PRO_FEAT_ACTIVE means a status that was not read never matches kFailedComponent;
    // a failed component is still kept out by the returned result, so the warning is only extra.
    int status = PRO_FEAT_ACTIVE;
    const ProError result = ComponentTest(feature, &status);
    if (status != kFailedComponent) return result;
    ProMdl model = nullptr;
    int type = 0;
    ProMdlName name{};
    const auto* record = static_cast<const ComponentWalkRecord*>(data);
    // The warning needs the model, its type, its name and a record with a plug-in; if any one is
    // missing, no warning is given.
    if (ProAsmcompMdlGet(feature, &model) == PRO_TK_NO_ERROR && ProMdlTypeGet(model, &type) == PRO_TK_NO_ERROR &&
        ProAsmcompMdlNameGet(feature, &type, name) == PRO_TK_NO_ERROR && record && record->plugIn) {
      record->plugIn->ReportWarning(name, keys::kSkipPart);
    }
    return result;
  });
}

ProError IntersectionComponentVisitFilter(ProFeature* feature, void*) {
  return GuardCallback([&] {
    int type = 0;
    ProFeatureTypeGet(feature, &type);
    if (type != PRO_FEAT_ASSEMBLY_CUT && type != PRO_FEAT_ASSEMBLY_CUT_COPY) return PRO_TK_CONTINUE;
    int status = 0;
    if (ProFeatureStatusGet(feature, &status) == PRO_TK_NO_ERROR && status != PRO_FEAT_ACTIVE)
      return PRO_TK_CONTINUE;
    ProMdl model = nullptr;
    // A cut whose model can't be read hands that error back to the visit as the filter's answer.
    if (const ProError failed = ProAsmcompMdlGet(feature, &model)) return failed;
    ProModelitem item;
    // A model item that can't be made lets the cut through without the hidden check.
    if (ProMdlToModelitem(model, &item) != PRO_TK_NO_ERROR) return PRO_TK_NO_ERROR;
    bool hidden = false;
    if (ProModelitemIsHidden(&item, &hidden) == PRO_TK_NO_ERROR && hidden) return PRO_TK_CONTINUE;
    return PRO_TK_NO_ERROR;
  });
}

ProError NullQuiltVisitAction(ProQuilt, ProError, void*) { return PRO_TK_NO_ERROR; }

ProError ActiveQuiltVisitFilter(ProQuilt quilt, void* model) {
  return GuardCallback([&] {
    int id = 0;
    ProQuiltIdGet(quilt, &id);
    ProModelitem item;
    if (const ProError failed = ProModelitemInit(static_cast<ProMdl>(model), id, PRO_ITEM_QUILT, &item)) return failed;
    bool inactive = false;
    if (const ProError failed = ProGeomitemIsInactive(&item, &inactive)) return failed;
    return inactive ? PRO_TK_CONTINUE : PRO_TK_NO_ERROR;
  });
}

bool HasActiveQuilt(ProMdl model) {
  // Any answer but PRO_TK_E_NOT_FOUND, a failed visit included, counts as an active quilt.
  return ProSolidQuiltVisit(model, NullQuiltVisitAction, ActiveQuiltVisitFilter, model) != PRO_TK_E_NOT_FOUND;
}
