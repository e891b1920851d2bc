/*
 * Parses the host's output JSON and walks its "parts" array depth first. Each part becomes one
 * SummaryPart line, and its counts are added to the totals. FormatPartTree prints that flat list,
 * indented by depth. Fields that are missing or of another type count as zero or empty text.
 */
#include "tools/session/SessionSummary.h"

#include <nlohmann/json.hpp>

namespace session {
namespace {

// The element count of an array field, or 0 when the field is absent or not an array.
int Size(const nlohmann::json& part, const char* field) {
  const auto found = part.find(field);
  return found != part.end() && found->is_array() ? static_cast<int>(found->size()) : 0;
}

// Empty text when the field is absent or not a string.
std::string Text(const nlohmann::json& part, const char* field) {
  const auto found = part.find(field);
  return found != part.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A part's line is pushed before its children are visited, so the children follow it one level
// deeper.
void Count(const nlohmann::json& part, int depth, SessionSummary& summary) {
  SummaryPart line;
  line.depth = depth;
  line.id = part.value("id", 0);
  line.name = Text(part, "name");
  line.made = Text(part, "made");
  if (const auto shared = part.find("sharedGeometryOf"); shared != part.end() && shared->is_number_integer())
    line.sharedWith = shared->get<int>();
  // Only parts that attach geometry, their own or shared, count as parts, so parts made by
  // CreatePart alone are not counted.
  if (line.made == "AttachGeometry" || line.made == "AttachSharedGeometry") ++summary.parts;
  summary.parameters += Size(part, "parameters");
  summary.namedSelections += Size(part, "namedSelections");
  // Bodies and faces are kept per line and in the totals, while edges and vertices go only into
  // the totals.
  if (const auto bodies = part.find("bodies"); bodies != part.end() && bodies->is_array()) {
    for (const nlohmann::json& body : *bodies) {
      ++line.bodies;
      line.faces += Size(body, "faces");
      summary.edges += Size(body, "edges");
      summary.vertices += Size(body, "vertices");
    }
  }
  summary.bodies += line.bodies;
  summary.faces += line.faces;
  summary.tree.push_back(std::move(line));
  if (const auto children = part.find("children"); children != part.end() && children->is_array()) {
    for (const nlohmann::json& child : *children) Count(child, depth + 1, summary);
  }
}

// For example, 1 gives "1 body" and 0 gives "0 bodies".
std::string Counted(int count, const char* one, const char* many) {
  std::string text = std::to_string(count);
  return text.append(" ").append(count == 1 ? one : many);
}

}  // namespace

std::optional<SessionSummary> Summarize(const std::string& json) {
  // Parsing without exceptions yields a discarded value on bad text, which becomes nullopt instead
  // of a throw.
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("parts") || !root["parts"].is_array()) {
    return std::nullopt;
  }
  SessionSummary summary;
  for (const nlohmann::json& part : root["parts"]) Count(part, 0, summary);
  return summary;
}

std::string FormatPartTree(const SessionSummary& summary) {
  std::string text;
  for (const SummaryPart& part : summary.tree) {
    // Depth 0 is indented two spaces and depth 1 four, so even top-level parts are set off from
    // the text above.
    text.append(2 * static_cast<std::size_t>(part.depth) + 2, ' ');
    text.append("#").append(std::to_string(part.id)).append(" ");
    text.append(part.name.empty() ? "(no name)" : part.name).append("  ").append(part.made);
    // A part that shares geometry names the part it shares with instead of counts; only
    // AttachGeometry lines show bodies and faces.
    if (part.sharedWith) {
      text.append(", shares the geometry of #").append(std::to_string(*part.sharedWith));
    } else if (part.made == "AttachGeometry") {
      text.append(", ").append(Counted(part.bodies, "body", "bodies"));
      text.append(", ").append(Counted(part.faces, "face", "faces"));
    }
    text.append("\n");
  }
  return text;
}

}  // namespace session
