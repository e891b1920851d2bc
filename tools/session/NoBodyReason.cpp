#include "tools/session/NoBodyReason.h"

#include <vector>

#include "creo/Features.h"
#include "creo/Surfaces.h"
#include "sim/creo/Session.h"

namespace session {
namespace {

// The kinds of body the parts in session hold between them.
struct Kinds {
  bool solid = false;
  bool sheet = false;
  bool curve = false;
};

ProError Found(void* data) {
  *static_cast<bool*>(data) = true;
  // One is enough.
  return PRO_TK_E_FOUND;
}

ProError CurveFound(ProGeomitem*, ProError, void* data) { return Found(data); }
ProError CurvesOfFeature(ProFeature* feature, ProError, void* data) {
  ProFeatureGeomitemVisit(feature, PRO_ITEM_CURVE, CurveFound, nullptr, data);
  return *static_cast<bool*>(data) ? PRO_TK_E_FOUND : PRO_TK_NO_ERROR;
}

Kinds HeldKinds() {
  Kinds kinds;
  for (const auto& model : sim::Session::Get().Models()) {
    if (model->Type() != PRO_MDL_PART) continue;
    const ProSolid part = model->Handle();
    ProSolidSurfaceVisit(part, [](ProSurface, ProError, void* data) { return Found(data); }, nullptr, &kinds.solid);
    ProSolidQuiltVisit(part, [](ProQuilt, ProError, void* data) { return Found(data); }, nullptr, &kinds.sheet);
    ProSolidFeatVisit(part, CurvesOfFeature, nullptr, &kinds.curve);
  }
  return kinds;
}

struct Kind {
  bool held;
  bool sent;
  bool faces;
  const char* name;
  const char* described;
  const char* setting;
};

std::string Listed(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " and " : ", ";
    text += words[i];
  }
  return text;
}

}  // namespace

std::string NoBodyReason(const simhost::SettingsValues& settings) {
  const Kinds held = HeldKinds();
  const int heldCount = held.solid + held.sheet + held.curve;
  if (heldCount == 0) return "the model holds no solid, sheet or curve";
  const Kind kinds[] = {
      {held.solid, settings.transferSolidBodies == 1, true, "solids", "solids", "TransferSolidBodies"},
      // A solid whose faces the reader could not close is read as a sheet.
      {held.sheet, settings.transferSurfaceBodies == 1, true, "sheets",
       "sheets (surfaces, or solids whose faces do not close)", "TransferSurfaceBodies"},
      {held.curve, settings.transferLineBodies == 1, false, "curves", "curves", "TransferLineBodies"},
  };
  std::vector<std::string> left;
  std::vector<std::string> sending;
  bool facesSent = false;
  for (const Kind& kind : kinds) {
    if (!kind.held) continue;
    facesSent = facesSent || (kind.sent && kind.faces);
    if (kind.sent) continue;
    left.push_back(kind.described);
    sending.push_back(std::string("--set ") + kind.setting + "=1 sends " + (heldCount == 1 ? "them" : kind.name));
  }
  if (static_cast<int>(left.size()) == heldCount)
    return "the settings leave out every kind of body the model holds: " + Listed(left) + "; " + Listed(sending);
  if (facesSent && (settings.geometryMode == 1 || settings.geometryMode == 2))
    return "the faces could not be meshed for geometry mode " + std::to_string(settings.geometryMode);
  return {};
}

}  // namespace session
