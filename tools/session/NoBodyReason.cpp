#include "tools/session/NoBodyReason.h"

#include <bit>
#include <vector>

#include "creo/Features.h"
#include "creo/Models.h"
#include "creo/Surfaces.h"
#include "platform/TextConversion.h"
#include "sim/creo/Session.h"
#include "tools/session/WordList.h"
#include "transfer/BodyKindMask.h"

namespace session {
namespace {

struct Kind {
  int bit;
  const char* name;
  const char* described;
  const char* setting;
  bool faces;
};
constexpr Kind kKinds[] = {
    {kSolidBodyKind, "solids", "solids", "TransferSolidBodies", true},
    // A solid whose faces the reader could not close is read as a sheet.
    {kSheetBodyKind, "sheets", "sheets (surfaces, or solids whose faces do not close)", "TransferSurfaceBodies", true},
    {kLineBodyKind, "curves", "curves", "TransferLineBodies", false},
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

// A part in session and the kinds of body it holds (kKinds' bits).
struct HeldPart {
  std::string name;
  int kinds = 0;
};

HeldPart Held(sim::Model& model) {
  const ProSolid part = model.Handle();
  bool solid = false;
  bool sheet = false;
  bool curve = false;
  ProSolidSurfaceVisit(part, [](ProSurface, ProError, void* data) { return Found(data); }, nullptr, &solid);
  ProSolidQuiltVisit(part, [](ProQuilt, ProError, void* data) { return Found(data); }, nullptr, &sheet);
  ProSolidFeatVisit(part, CurvesOfFeature, nullptr, &curve);
  ProMdlName name{};
  ProMdlMdlnameGet(part, name);
  return {platform::ToUtf8(std::u16string_view(name)),
          (solid ? kSolidBodyKind : 0) | (sheet ? kSheetBodyKind : 0) | (curve ? kLineBodyKind : 0)};
}

std::vector<HeldPart> PartsInSession() {
  std::vector<HeldPart> parts;
  for (const auto& model : sim::Session::Get().Models())
    if (model->Type() == PRO_MDL_PART) parts.push_back(Held(*model));
  return parts;
}

int SentKinds(const simhost::SettingsValues& settings) {
  return (settings.transferSolidBodies == 1 ? kSolidBodyKind : 0) |
         (settings.transferSurfaceBodies == 1 ? kSheetBodyKind : 0) |
         (settings.transferLineBodies == 1 ? kLineBodyKind : 0);
}

std::string KindNames(int kinds) {
  std::vector<std::string> names;
  for (const Kind& kind : kKinds)
    if (kinds & kind.bit) names.push_back(kind.name);
  return WordList(names);
}

// "the settings leave out every kind of body HOLDER holds: ...; --set ...
// sends them", for the kinds held, none of which is sent.
std::string LeftOut(int held, const std::string& holder, bool several) {
  const int count = std::popcount(static_cast<unsigned>(held));
  std::vector<std::string> described;
  std::vector<std::string> sending;
  for (const Kind& kind : kKinds) {
    if (!(held & kind.bit)) continue;
    described.push_back(kind.described);
    sending.push_back(std::string("--set ") + kind.setting + "=1 sends " + (count == 1 ? "them" : kind.name));
  }
  return "the settings leave out every kind of body " + holder + (several ? " hold: " : " holds: ") +
         WordList(described) + "; " + WordList(sending);
}

// The choice that keeps exactly those kinds.
int ChoiceKeeping(int kinds) {
  for (int choice = 1; choice <= 15; ++choice)
    if (BodyKindMask(choice) == kinds) return choice;
  return 15;
}

// Why no part sent a body when some held several kinds the settings send
// and the mixed-dimension choice kept none of them, and the others held
// none the settings send; empty when a part had a kind to send.
std::string MixedReason(const std::vector<HeldPart>& parts, const simhost::SettingsValues& settings) {
  const int sent = SentKinds(settings);
  const int kept = BodyKindMask(settings.mixedBodyChoice);
  std::vector<std::string> mixed;
  std::vector<std::string> left;
  int mixedKinds = 0;
  int leftKinds = 0;
  for (const HeldPart& part : parts) {
    const int sendable = part.kinds & sent;
    if (std::popcount(static_cast<unsigned>(sendable)) >= 2 && !(sendable & kept)) {
      mixed.push_back(part.name);
      mixedKinds |= sendable;
    } else if (sendable) {
      return {};
    } else if (part.kinds) {
      left.push_back(part.name);
      leftKinds |= part.kinds;
    }
  }
  if (mixed.empty()) return {};
  std::string reason = WordList(mixed) + (mixed.size() > 1 ? " hold" : " holds") + " bodies of mixed dimension (" +
                       KindNames(mixedKinds) + "), and the mixed-dimension choice MixedBodyChoice=" +
                       std::to_string(settings.mixedBodyChoice) + " keeps none of them; --set MixedBodyChoice=" +
                       std::to_string(ChoiceKeeping(mixedKinds)) + " keeps " + KindNames(mixedKinds);
  if (!left.empty()) reason += "; " + LeftOut(leftKinds, WordList(left), left.size() > 1);
  return reason;
}

}  // namespace

std::string NoBodyReason(const simhost::SettingsValues& settings) {
  const std::vector<HeldPart> parts = PartsInSession();
  int held = 0;
  for (const HeldPart& part : parts) held |= part.kinds;
  if (held == 0) return "the model holds no solid, sheet or curve";
  const int sent = SentKinds(settings);
  if (!(held & sent)) return LeftOut(held, "the model", false);
  // The 2-D analysis makes its own choice, whatever the setting says.
  if (settings.analysis2D != 1)
    if (std::string reason = MixedReason(parts, settings); !reason.empty()) return reason;
  bool facesSent = false;
  for (const Kind& kind : kKinds) facesSent = facesSent || (kind.faces && (held & sent & kind.bit));
  if (facesSent && (settings.geometryMode == 1 || settings.geometryMode == 2))
    return "the faces could not be meshed for geometry mode " + std::to_string(settings.geometryMode);
  return {};
}

}  // namespace session
