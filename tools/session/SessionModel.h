// The model a session transfers, opened in the simulated CAD session and
// shown in its current window, as a user would have it open.
#pragma once

#include <filesystem>
#include <string>

namespace session {

// Opens "sample:<name>" (a built-in model) or a STEP file, named `model`
// on the command line and opened by its path as JudgeModelFile took it,
// `file` (none for a sample); a one-line error, or empty when the model is
// shown.
std::string OpenSessionModel(const std::string& model, const std::filesystem::path& file = {});

// Why a model given as "sample:<name>" names no built-in sample (bracket and
// assembly), in one line naming them; empty for a sample, or a file.
std::string SampleProblem(const std::string& model);

}  // namespace session
