#include "tools/session/SessionFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/TextConversion.h"
#include "sim/common/PrintableBytes.h"
#include "sim/host/FileIdentity.h"
#include "sim/host/FileReplacement.h"

namespace session {
namespace {

bool IsUtf8(const std::string& text) {
  return text.empty() || ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0) > 0;
}

// The name with every byte outside printable ASCII written as \xNN, so that
// an error shows exactly what was given.
std::string Shown(const std::string& name) { return simcommon::PrintableBytes(name); }

}  // namespace

std::filesystem::path SystemPath(const std::string& name) {
  std::error_code error;
  const std::filesystem::path given = std::filesystem::absolute(name, error);
  if (error) return name;
  const std::filesystem::path folder = std::filesystem::canonical(given.parent_path(), error);
  return error ? given : folder / given.filename();
}

std::string FileNameProblem(const std::string& name) {
  if (name.find('\\') != std::string::npos) {
    return "a file name with a backslash is not taken (the CAD program reads it as a folder separator): " + name;
  }
  if (!IsUtf8(name)) return "a file name must be UTF-8 text, not " + Shown(name);
  return {};
}

std::string FolderPathProblem(const std::string& folder) {
  if (folder.find('\\') != std::string::npos)
    return "its path holds a backslash, which the CAD program reads as a folder separator: " + folder;
  if (!IsUtf8(folder)) return "its path is not UTF-8 text, which the CAD program's names can't carry: " + Shown(folder);
  return {};
}

std::string OutputProblem(const std::filesystem::path& output) {
  std::error_code error;
  if (std::filesystem::is_directory(output, error)) return "the output is a folder: " + output.string();
  const std::filesystem::path folder = output.parent_path();
  if (!std::filesystem::is_directory(folder, error)) return "output folder not found: " + folder.string();
  if (const std::string why = simhost::ReplacementProblem(output.string()); !why.empty())
    return "cannot write the output " + output.string() + ": " + why;
  // A file its owner made read-only is not replaced behind their back.
  if (std::filesystem::exists(output, error) && ::access(output.c_str(), W_OK) != 0)
    return "cannot replace the output " + output.string() + ": " + std::strerror(errno);
  return {};
}

std::string OutputIsModelProblem(const std::filesystem::path& output, const std::string& model) {
  if (model.starts_with("sample:") || !simhost::SameFile(output.string(), model)) return {};
  return "the output is the model file " + model + ": give another --output, the model is never overwritten";
}

}  // namespace session
