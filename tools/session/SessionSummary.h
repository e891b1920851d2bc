// What a session's output holds, counted from the host's output file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace session {

// One host part of the tree, in the order the host lists them (a part's
// children follow it, one level deeper).
struct SummaryPart {
  int depth = 0;
  int id = 0;
  std::string name;
  std::string made;  // CreatePart, CreateChildPart, AttachGeometry, AttachSharedGeometry
  int bodies = 0;
  int faces = 0;
  std::optional<int> sharedWith;  // the part whose geometry it shares
};

struct SessionSummary {
  int parts = 0;  // the parts that carry a model's data
  int bodies = 0;
  int faces = 0;
  int edges = 0;
  int vertices = 0;
  int parameters = 0;
  int namedSelections = 0;
  std::vector<SummaryPart> tree;
};

// The counts of the host model as its output file (JSON) holds it; nothing
// when the text is not such a file.
std::optional<SessionSummary> Summarize(const std::string& json);

// The host part tree, one line per part indented by its depth: id, name,
// how the host made it, and its bodies and faces or the part it shares them
// with.
std::string FormatPartTree(const SessionSummary& summary);

}  // namespace session
