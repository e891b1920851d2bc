// The count pass: one entry in the ComponentQueue for every component that
// the later passes will hand a part transfer, in their order.
#include <vector>

#include "model/ComponentFilters.h"
#include "model/ComponentPasses.h"
#include "model/ComponentQueue.h"
#include "model/CurveContent.h"
#include "model/GuardedCallback.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/MessageKeys.h"

namespace {

// The model's name by the source the pass takes for the case: the name field
// of its data, or its model name. When that source fails, the other one,
// and then the name the component feature gives: the entry must be made
// whatever the source, or the later passes would take other components'
// entries.
std::u16string ModelName(ProFeature* feature, ProMdl model, bool fromData) {
  ProMdldata data;
  ProMdlName name{};
  const auto dataName = [&] { return ProMdlDataGet(model, &data) == PRO_TK_NO_ERROR; };
  const auto modelName = [&] { return ProMdlMdlnameGet(model, name) == PRO_TK_NO_ERROR; };
  if (fromData && dataName()) return data.name;
  if (modelName()) return name;
  if (!fromData && dataName()) return data.name;
  int type = 0;
  ProAsmcompMdlNameGet(feature, &type, name);
  return name;
}

enum class PartContent { kVolume, kNoVolume };

// Whether the part has a closed volume. A search that fails for another
// reason than finding none counts as finding one: the part gets its named
// entry, and the transfer finds out what it holds.
PartContent FindVolumes(ProMdl part) {
  ProSurface** volumes = nullptr;
  const ProError status = ProSldsurfaceVolumesFind(part, &volumes);
  int count = 0;
  if (volumes) {
    ProArraySizeGet(volumes, &count);
    for (int i = 0; i < count; ++i) ProArrayFree(&volumes[i]);
    ProArrayFree(&volumes);
  }
  if (status == PRO_TK_E_NOT_FOUND || (status == PRO_TK_NO_ERROR && count == 0)) return PartContent::kNoVolume;
  return PartContent::kVolume;
}

ProError CountComponent(ProFeature* feature, ComponentCountRecord& record) {
  CQXPlugInObject& plugIn = *record.plugIn;
  if (plugIn.IsCancelled()) return PRO_TK_USER_ABORT;
  ProMdl model = nullptr;
  if (const ProError status = ProAsmcompMdlGet(feature, &model)) {
    if (status == PRO_TK_E_NOT_FOUND) {
      int type = 0;
      ProMdlName name{};
      if (ProAsmcompMdlNameGet(feature, &type, name) == PRO_TK_NO_ERROR) plugIn.ReportWarning(name, keys::kSkipPart);
    }
    return PRO_TK_NO_ERROR;
  }
  int type = 0;
  if (ProMdlTypeGet(model, &type) != PRO_TK_NO_ERROR) {
    // The transfer pass goes by the type the component feature gives.
    ProMdlName name{};
    ProAsmcompMdlNameGet(feature, &type, name);
  }
  record.path.compIdTable[record.depth - 1] = feature->id;
  const std::vector<int> ids(record.path.compIdTable, record.path.compIdTable + record.depth);
  NameQueue& queue = ComponentQueue();

  if (type == PRO_MDL_ASSEMBLY) {
    const bool transferParameters = plugIn.GetTransferParameters() != 0;
    if (transferParameters && !HasActiveQuilt(model)) {
      queue.Append(std::u16string(kPlaceholderEntry));
    } else {
      queue.Append(MakeComponentEntry(ModelName(feature, model, transferParameters), ids));
    }
    // A path holds 25 ids at the most: no assembly has components deeper.
    if (record.depth >= PRO_MAX_ASSEMBLY_LEVEL) return PRO_TK_BAD_INPUTS;
    ++record.depth;
    const ProError nested = ProSolidFeatVisit(model, ComponentQueueVisitAction, ComponentVisitFilter, &record);
    --record.depth;
    return nested == PRO_TK_NO_ERROR || nested == PRO_TK_E_NOT_FOUND ? PRO_TK_NO_ERROR : nested;
  }
  if (type == PRO_MDL_PART) {
    if (FindVolumes(model) == PartContent::kVolume) {
      queue.Append(MakeComponentEntry(ModelName(feature, model, false), ids));
    } else if (!HasDatumCurves(model) && !HasActiveQuilt(model)) {
      queue.Append(std::u16string(kPlaceholderEntry));
    } else {
      queue.Append(MakeComponentEntry(ModelName(feature, model, true), ids));
    }
  }
  return PRO_TK_NO_ERROR;
}

}  // namespace

ProError ComponentQueueVisitAction(ProFeature* feature, ProError, void* data) {
  return GuardCallback([&] { return CountComponent(feature, *static_cast<ComponentCountRecord*>(data)); });
}
