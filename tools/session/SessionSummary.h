// What a session's output holds, counted from the host's output file.
#pragma once

#include <optional>
#include <string>

namespace session {

struct SessionSummary {
  int parts = 0;  // the parts that carry a model's data
  int bodies = 0;
  int faces = 0;
  int edges = 0;
  int vertices = 0;
  int parameters = 0;
  int namedSelections = 0;
};

// The counts of the host model as its output file (JSON) holds it; nothing
// when the text is not such a file.
std::optional<SessionSummary> Summarize(const std::string& json);

}  // namespace session
