/*
 * Implements the host model over the shared recording. Parts are made through MakePart, which adds
 * a part record and hands out a part object for it; parent, builder and earlier-part arguments are
 * mapped back to record ids and checked before anything is added. SaveToFile can probe evaluators,
 * reads faceted faces, renders the current model as JSON, and writes it. Each successful save is
 * recorded with its duration. Reset starts a new model number, so parts of earlier models no
 * longer count as parents.
 */
#include "sim/host/RecordingModel.h"

#include <chrono>
#include <string>

#include "host/HostAssemblyPart.h"
#include "host/HostGeometryBuilder.h"
#include "host/HostPart.h"
#include "platform/PathMapping.h"
#include "sim/common/MemoryShortage.h"
#include "sim/host/EvaluatorProbe.h"
#include "sim/host/FacetReader.h"
#include "sim/host/FileReplacement.h"
#include "sim/host/HostModelJson.h"
#include "sim/host/HostValues.h"
#include "sim/host/MessageTexts.h"
#include "sim/host/RecordingPart.h"

namespace simhost {

HRESULT RecordingModel::Reset() {
  return Run("HostModel::Reset", [&] {
    // resets counts the calls; model is the number ParentId checks parts against and SaveToFile
    // renders.
    ++Rec().resets;
    ++Rec().model;
    return S_OK;
  });
}

HRESULT RecordingModel::SaveToFile(BSTR path, LONG option1, LONG option2) {
  return Run("HostModel::SaveToFile", [&] {
    const std::u16string file = TextOf(path);
    if (file.empty()) return E_INVALIDARG;
    // What the host holds once memory ran out in the process may lack what
    // the memory was for: the file stays as it was.
    if (simcommon::MemoryRanShort()) {
      Rec().saveError = "cannot write " + platform::ToPosixPath(file) + ": memory ran out before the save";
      return E_OUTOFMEMORY;
    }
    const auto start = std::chrono::steady_clock::now();
    if (Rec().probeOnSave) ProbeEvaluators(Rec());
    ReadFacetedFaces(Rec());
    SaveRecord save{Rec().model, file, option1, option2, HostModelJson(Rec(), Rec().model)};
    const std::string target = platform::ToPosixPath(file);
    // Only a save to exactly the configured output path goes through WriteOutput; any other path,
    // or no output, replaces the file on disk.
    const bool judged = Rec().output && target == Rec().outputPath;
    // Both writers return an empty string on success and a reason otherwise.
    if (const std::string why = judged ? WriteOutput(*Rec().output, save.json) : ReplaceFile(target, save.json);
        !why.empty()) {
      Rec().saveError = "cannot write " + target + ": " + why;
      return STG_E_CANTSAVE;
    }
    // A successful save clears the error left by an earlier failed one.
    Rec().saveError.clear();
    save.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Rec().saves.push_back(std::move(save));
    return S_OK;
  });
}

HRESULT RecordingModel::GetMessageText(LONG, BSTR key, BSTR* text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  return Run("HostModel::GetMessageText", [&] {
    const std::u16string asked = TextOf(key);
    // Every key asked for is logged, including keys that have no text.
    Rec().messageKeys.push_back(asked);
    const auto found = MessageText(asked);
    return found ? ReturnText(*found, text) : E_INVALIDARG;
  });
}

int RecordingModel::ParentId(IUnknown* parent) {
  const int id = RecordIdOf(parent);
  // An id outside the part records, such as 0 for a null or foreign object, gives 0 before any
  // record is read.
  if (id < 1 || id > static_cast<int>(Rec().parts.size())) return 0;
  const PartRecord& record = Rec().Part(id);
  // A part of an earlier model (made before a Reset), or one taken out with RemoveChild, is not
  // accepted as a parent.
  return record.model == Rec().model && !record.removed ? id : 0;
}

HRESULT RecordingModel::MakePart(PartRecord::Made made, int parent, REFIID riid, void** part) {
  const int id = Rec().AddPart(made, parent);
  return ReturnPart(Shared(), id, riid, part);
}

HRESULT RecordingModel::AttachGeometry(HostAssemblyPart* parent, HostGeometryBuilder* builder, HostPart** part) {
  if (!part) return E_POINTER;
  *part = nullptr;
  return Run("HostModel::AttachGeometry", [&] {
    const int parentId = ParentId(parent);
    const int builderId = RecordIdOf(builder);
    // A null parent or builder is allowed, but one that is given and does not map to a record is
    // refused.
    if ((parent && !parentId) || (builder && !builderId)) return E_INVALIDARG;
    const HRESULT hr =
        MakePart(PartRecord::Made::AttachGeometry, parentId, IID_HostPart, reinterpret_cast<void**>(part));
    // MakePart appended the part, so back() is the record just made.
    if (SUCCEEDED(hr) && builderId) Rec().parts.back().builder = builderId;
    return hr;
  });
}

HRESULT RecordingModel::AttachSharedGeometry(HostAssemblyPart* parent, HostPart* earlier, HostPart** part) {
  if (!part) return E_POINTER;
  *part = nullptr;
  return Run("HostModel::AttachSharedGeometry", [&] {
    const int parentId = ParentId(parent);
    const int earlierId = RecordIdOf(earlier);
    if ((parent && !parentId) || !earlierId) return E_INVALIDARG;
    const HRESULT hr =
        MakePart(PartRecord::Made::AttachSharedGeometry, parentId, IID_HostPart, reinterpret_cast<void**>(part));
    if (SUCCEEDED(hr)) Rec().parts.back().sharedWith = earlierId;
    return hr;
  });
}

HRESULT RecordingModel::CreatePart(HostAssemblyPart** part) {
  if (!part) return E_POINTER;
  *part = nullptr;
  return Run("HostModel::CreatePart", [&] {
    return MakePart(PartRecord::Made::CreatePart, 0, IID_HostAssemblyPart, reinterpret_cast<void**>(part));
  });
}

HRESULT RecordingModel::CreateChildPart(HostAssemblyPart* parent, HostAssemblyPart** part) {
  if (!part) return E_POINTER;
  *part = nullptr;
  return Run("HostModel::CreateChildPart", [&] {
    const int parentId = ParentId(parent);
    if (!parentId) return E_INVALIDARG;
    return MakePart(PartRecord::Made::CreateChildPart, parentId, IID_HostAssemblyPart, reinterpret_cast<void**>(part));
  });
}

}  // namespace simhost
