#include "tools/session/SessionSummary.h"

#include <nlohmann/json.hpp>

namespace session {
namespace {

int Size(const nlohmann::json& part, const char* field) {
  const auto found = part.find(field);
  return found != part.end() && found->is_array() ? static_cast<int>(found->size()) : 0;
}

void Count(const nlohmann::json& part, SessionSummary& summary) {
  const std::string made = part.value("made", "");
  if (made == "AttachGeometry" || made == "AttachSharedGeometry") ++summary.parts;
  summary.parameters += Size(part, "parameters");
  summary.namedSelections += Size(part, "namedSelections");
  if (const auto bodies = part.find("bodies"); bodies != part.end() && bodies->is_array()) {
    for (const nlohmann::json& body : *bodies) {
      ++summary.bodies;
      summary.faces += Size(body, "faces");
      summary.edges += Size(body, "edges");
      summary.vertices += Size(body, "vertices");
    }
  }
  if (const auto children = part.find("children"); children != part.end() && children->is_array()) {
    for (const nlohmann::json& child : *children) Count(child, summary);
  }
}

}  // namespace

std::optional<SessionSummary> Summarize(const std::string& json) {
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("parts") || !root["parts"].is_array()) {
    return std::nullopt;
  }
  SessionSummary summary;
  for (const nlohmann::json& part : root["parts"]) Count(part, summary);
  return summary;
}

}  // namespace session
