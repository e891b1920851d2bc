// The TOOLKIT's model calls, answered from the session.
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "creo/Models.h"
#include "sim/creo/ItemLookup.h"
#include "sim/creo/ModelPath.h"
#include "sim/creo/Session.h"
#include "sim/creo/Text.h"

using sim::Injected;
using sim::Model;
using sim::ModelOf;
using sim::Session;

namespace {

// Shared tail of the lookups: a null model becomes PRO_TK_E_NOT_FOUND and leaves *mdl untouched,
// so the handle is written only on success.
ProError Found(Model* model, ProMdl* mdl) {
  if (!model) return PRO_TK_E_NOT_FOUND;
  *mdl = model->Handle();
  return PRO_TK_NO_ERROR;
}

// Turns the bool from a text copy into a status: a copy that returned false is reported as
// PRO_TK_BAD_INPUTS.
ProError Copied(bool fits) { return fits ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS; }

}  // namespace

ProError ProMdlCurrentGet(ProMdl* mdl) {
  // Every call first asks Injected for an error under its own name; a nonzero status is returned
  // before any argument is checked or written.
  if (ProError status = Injected(__func__)) return status;
  if (!mdl) return PRO_TK_BAD_INPUTS;
  Model* model = nullptr;
  Session& session = Session::Get();
  // A window without a model is not found; if WindowModel succeeds but leaves the model null,
  // Found reports not found as well.
  if (!session.WindowModel(session.CurrentWindow(), &model)) return PRO_TK_E_NOT_FOUND;
  return Found(model, mdl);
}

ProError ProMdlTypeGet(ProMdl mdl, int* type) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = ModelOf(mdl);
  if (!model || !type) return PRO_TK_BAD_INPUTS;
  *type = model->Type();
  return PRO_TK_NO_ERROR;
}

ProError ProMdlNameGet(ProMdl mdl, ProName name) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = ModelOf(mdl);
  if (!model || !name) return PRO_TK_BAD_INPUTS;
  // ProMdlNameGet and ProMdlMdlnameGet differ only in the buffer size they copy into.
  return Copied(sim::CopyText(name, PRO_NAME_SIZE, model->Name()));
}

ProError ProMdlMdlnameGet(ProMdl mdl, ProMdlName name) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = ModelOf(mdl);
  if (!model || !name) return PRO_TK_BAD_INPUTS;
  return Copied(sim::CopyText(name, PRO_MDLNAME_SIZE, model->Name()));
}

ProError ProMdlDataGet(ProMdl mdl, ProMdldata* data) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = ModelOf(mdl);
  if (!model || !data) return PRO_TK_BAD_INPUTS;
  *data = ProMdldata{};
  const sim::ModelFile& file = model->File();
  const bool fits = sim::CopyName(data->name, model->Name()) && sim::CopyName(data->type, model->TypeText()) &&
                    sim::CopyName(data->path, file.path) && sim::CopyName(data->device, file.device) &&
                    sim::CopyName(data->host, file.host);
  // Version and subclass are set even when a name did not fit.
  data->version = file.version;
  data->subclass = file.subclass;
  return Copied(fits);
}

ProError ProMdlOriginGet(ProMdl mdl, ProPath origin) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = ModelOf(mdl);
  if (!model || !origin) return PRO_TK_BAD_INPUTS;
  return Copied(sim::CopyText(origin, PRO_PATH_SIZE, model->Origin()));
}

ProError ProFileMdlnameParse(const char16_t* fullName, ProPath path, ProMdlName name, ProName extension,
                             int* version) {
  if (ProError status = Injected(__func__)) return status;
  if (!fullName) return PRO_TK_BAD_INPUTS;
  const sim::ModelPath parsed = sim::ModelPath::Parse(fullName);
  // A path ending in a separator, such as "C:\m\", parses to an empty name and is refused.
  if (parsed.name.empty()) return PRO_TK_BAD_INPUTS;
  bool fits = true;
  // Each output is optional, and the copy sits left of && so every requested copy still runs after
  // an earlier one failed.
  if (path) fits = sim::CopyText(path, PRO_PATH_SIZE, parsed.folder) && fits;
  if (name) fits = sim::CopyText(name, PRO_MDLNAME_SIZE, parsed.name) && fits;
  if (extension) fits = sim::CopyText(extension, PRO_NAME_SIZE, parsed.extension) && fits;
  // A path without a numeric suffix gives 0: "gear.prt" gives 0 and "gear.prt.4" gives 4.
  if (version) *version = parsed.version.value_or(0);
  return Copied(fits);
}

ProError ProMdlRetrieve(const char16_t* name, int type, ProMdl* mdl) {
  if (ProError status = Injected(__func__)) return status;
  if (!name || !mdl) return PRO_TK_BAD_INPUTS;
  return Found(Session::Get().Retrieve(name, type), mdl);
}

// askUser is ignored.
ProError ProMdlLoad(const char16_t* path, int type, bool /*askUser*/, ProMdl* mdl) {
  if (ProError status = Injected(__func__)) return status;
  if (!path || !mdl) return PRO_TK_BAD_INPUTS;
  return Found(Session::Get().Load(path, type), mdl);
}

ProError ProMdlInit(const char16_t* name, int type, ProMdl* mdl) {
  if (ProError status = Injected(__func__)) return status;
  if (!name || !mdl) return PRO_TK_BAD_INPUTS;
  return Found(Session::Get().FindModel(name, type), mdl);
}

ProError ProMdlDisplay(ProMdl mdl) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = ModelOf(mdl);
  if (!model) return PRO_TK_BAD_INPUTS;
  Session::Get().Show(*model);
  return PRO_TK_NO_ERROR;
}

ProError ProCurrentWorkspaceGet(ProName workspace) {
  if (ProError status = Injected(__func__)) return status;
  if (!workspace) return PRO_TK_BAD_INPUTS;
  const auto& current = Session::Get().Workspace();
  // No current workspace is reported as not found rather than as an empty name.
  if (!current) return PRO_TK_E_NOT_FOUND;
  return Copied(sim::CopyText(workspace, PRO_NAME_SIZE, *current));
}

ProError ProSolidFamtableCheck(ProSolid solid) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = ModelOf(solid);
  if (!model) return PRO_TK_BAD_INPUTS;
  // The answer is carried in the status: no error means the solid has a family table.
  return model->HasFamilyTable() ? PRO_TK_NO_ERROR : PRO_TK_E_NOT_FOUND;
}

ProError ProFaminstanceGenericGet(ProMdl instance, bool immediate, ProMdl* generic) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = ModelOf(instance);
  if (!model || !generic) return PRO_TK_BAD_INPUTS;
  Model* top = model->Generic();
  // A generic whose handle ModelOf no longer resolves counts as absent. With instance to A to B,
  // immediate returns A; otherwise the loop climbs while the next generic resolves and returns B.
  if (!top || !ModelOf(top->Handle())) return PRO_TK_E_NOT_FOUND;
  while (!immediate && top->Generic() && ModelOf(top->Generic()->Handle())) top = top->Generic();
  *generic = top->Handle();
  return PRO_TK_NO_ERROR;
}

ProError ProMdlIsVariantfeatMdl(ProMdl mdl, bool* isVariant) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = ModelOf(mdl);
  if (!model || !isVariant) return PRO_TK_BAD_INPUTS;
  *isVariant = model->IsVariant();
  return PRO_TK_NO_ERROR;
}

ProError ProSolidRegenerate(ProSolid solid, int flags) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = ModelOf(solid);
  // Only parts and assemblies regenerate, and the model's own regeneration status is returned.
  if (!model || (model->Type() != PRO_MDL_PART && model->Type() != PRO_MDL_ASSEMBLY)) return PRO_TK_BAD_INPUTS;
  return model->Regenerate(flags);
}

// Version stamps: a stamp is a text the session allocates; every live one is
// known, so a stale or foreign pointer is refused.
struct ProVerstampObject {
  std::string text;
  // Set only by ProMdlVerstampGet; ProVerstampStringGet refuses a stamp that was never filled.
  bool filled = false;
};

namespace {

std::set<ProVerstamp>& LiveStamps() {
  // The function-local static is built on first use, whatever the order of static initialisation.
  static std::set<ProVerstamp> live;
  return live;
}

// Membership is tested in the set without dereferencing, so a pointer that was never allocated, or
// was already freed, is refused without being read.
bool IsLive(ProVerstamp stamp) { return stamp && LiveStamps().count(stamp) != 0; }

}  // namespace

ProError ProVerstampAlloc(ProVerstamp* stamp) {
  if (ProError status = Injected(__func__)) return status;
  if (!stamp) return PRO_TK_BAD_INPUTS;
  *stamp = new ProVerstampObject();
  LiveStamps().insert(*stamp);
  return PRO_TK_NO_ERROR;
}

ProError ProMdlVerstampGet(ProMdl mdl, ProVerstamp stamp) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = ModelOf(mdl);
  if (!model || !IsLive(stamp)) return PRO_TK_BAD_INPUTS;
  stamp->text = model->Verstamp();
  stamp->filled = true;
  return PRO_TK_NO_ERROR;
}

ProError ProVerstampStringGet(ProVerstamp stamp, char** text) {
  if (ProError status = Injected(__func__)) return status;
  if (!IsLive(stamp) || !text) return PRO_TK_BAD_INPUTS;
  // A live stamp that no model has filled yet is not found.
  if (!stamp->filled) return PRO_TK_E_NOT_FOUND;
  *text = static_cast<char*>(std::malloc(stamp->text.size() + 1));
  if (!*text) return PRO_TK_GENERAL_ERROR;
  std::memcpy(*text, stamp->text.c_str(), stamp->text.size() + 1);
  return PRO_TK_NO_ERROR;
}

ProError ProVerstampStringFree(char** text) {
  if (ProError status = Injected(__func__)) return status;
  if (!text) return PRO_TK_BAD_INPUTS;
  // *text is cleared after the free, so a second free of the same variable passes null to free,
  // which does nothing.
  std::free(*text);
  *text = nullptr;
  return PRO_TK_NO_ERROR;
}

ProError ProVerstampFree(ProVerstamp* stamp) {
  if (ProError status = Injected(__func__)) return status;
  // After a free the caller's pointer is null and no longer in the set, so a second
  // ProVerstampFree is refused.
  if (!stamp || !IsLive(*stamp)) return PRO_TK_BAD_INPUTS;
  // The stamp leaves the set before it is deleted, so IsLive never finds a deleted pointer.
  LiveStamps().erase(*stamp);
  delete *stamp;
  *stamp = nullptr;
  return PRO_TK_NO_ERROR;
}
