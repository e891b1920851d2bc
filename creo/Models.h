// Models of the session: types, names, data, retrieval, verstamps, family
// tables, model items and regeneration.
#pragma once

#include "creo/Handles.h"

// Model types.
constexpr int PRO_MDL_ASSEMBLY = 1;
constexpr int PRO_MDL_PART = 2;
// ProMdlLoad: any model type.
constexpr int PRO_MDL_ANY = -1;

// What ProMdlDataGet gives, wide texts with their capacities.
struct ProMdldata {
  char16_t name[80]{};
  char16_t type[10]{};
  char16_t path[260]{};
  char16_t device[20]{};
  char16_t host[80]{};
  int version = 0;
  int subclass = 0;
};

// Regeneration flags of ProSolidRegenerate.
constexpr int PRO_REGEN_NO_FLAGS = 0;
constexpr int PRO_REGEN_NO_RESOLVE_MODE = 1024;

// The model of the current window.
ProError ProMdlCurrentGet(ProMdl* mdl);
ProError ProMdlTypeGet(ProMdl mdl, int* type);
// The model's name without extension.
ProError ProMdlNameGet(ProMdl mdl, ProName name);
ProError ProMdlMdlnameGet(ProMdl mdl, ProMdlName name);
ProError ProMdlDataGet(ProMdl mdl, ProMdldata* data);
// The full path of the file the model came from, with its version
// ("C:\m\gear.prt.4").
ProError ProMdlOriginGet(ProMdl mdl, ProPath origin);
// Splits a full file name into folder, name, extension and version; each
// output may be null.
ProError ProFileMdlnameParse(const char16_t* fullName, ProPath path, ProMdlName name, ProName extension,
                             int* version);

// A model in session or on the search path, by name and type.
ProError ProMdlRetrieve(const char16_t* name, int type, ProMdl* mdl);
// A model loaded from a file; type PRO_MDL_ANY takes the file's type.
ProError ProMdlLoad(const char16_t* path, int type, bool askUser, ProMdl* mdl);
// A model already in session, by name and type.
ProError ProMdlInit(const char16_t* name, int type, ProMdl* mdl);
ProError ProMdlDisplay(ProMdl mdl);
ProError ProCurrentWorkspaceGet(ProName workspace);

// PRO_TK_E_NOT_FOUND when the solid has no family table.
ProError ProSolidFamtableCheck(ProSolid solid);
// The generic of a family-table instance; fails for a model that is none.
ProError ProFaminstanceGenericGet(ProMdl instance, bool immediate, ProMdl* generic);
ProError ProMdlIsVariantfeatMdl(ProMdl mdl, bool* isVariant);

// Version stamps.
struct ProVerstampObject;
using ProVerstamp = ProVerstampObject*;
ProError ProVerstampAlloc(ProVerstamp* stamp);
ProError ProMdlVerstampGet(ProMdl mdl, ProVerstamp stamp);
// A narrow text of the stamp, freed with ProVerstampStringFree.
ProError ProVerstampStringGet(ProVerstamp stamp, char** text);
ProError ProVerstampStringFree(char** text);
ProError ProVerstampFree(ProVerstamp* stamp);

// Model items.
ProError ProMdlToModelitem(ProMdl mdl, ProModelitem* item);
ProError ProModelitemInit(ProMdl owner, int id, int type, ProModelitem* item);
ProError ProModelitemByNameInit(ProMdl owner, int type, const char16_t* name, ProModelitem* item);
// The model an item of type PRO_ITEM_PART or PRO_ITEM_LAYER_ITEM stands for.
ProError ProModelitemMdlGet(const ProModelitem* item, ProMdl* mdl);
ProError ProModelitemNameGet(const ProModelitem* item, ProName name);
ProError ProModelitemIsHidden(const ProModelitem* item, bool* hidden);
ProError ProGeomitemIsInactive(const ProGeomitem* item, bool* inactive);

// Regenerates the solid; PRO_TK_UNATTACHED_FEATS and PRO_TK_REGEN_AGAIN as
// the CAD program reports them.
ProError ProSolidRegenerate(ProSolid solid, int flags);
