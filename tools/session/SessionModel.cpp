#include "tools/session/SessionModel.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "creo/Models.h"
#include "platform/PathMapping.h"
#include "platform/TextConversion.h"
#include "sim/creo/BuiltinModels.h"
#include "sim/creo/Session.h"

namespace session {
namespace {

constexpr std::string_view kSamplePrefix = "sample:";
constexpr std::string_view kStepStart = "ISO-10303-21;";
constexpr std::string_view kStepEnd = "END-ISO-10303-21;";

std::string OpenSample(sim::Session& cad, const std::string& name) {
  sim::Model* model = cad.Retrieve(platform::ToUtf16(name), PRO_MDL_PART);
  if (!model) model = cad.Retrieve(platform::ToUtf16(name), PRO_MDL_ASSEMBLY);
  if (!model) return "unknown sample \"" + name + "\" (the samples are bracket and assembly)";
  cad.Show(*model);
  return {};
}

// Why a STEP file can't be read, before the reader tries: it can't be
// opened, it is not STEP text, or it was cut short. Empty when none of these.
std::string StepFileProblem(const std::filesystem::path& path, const std::string& file) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read the model file " + file + ": " + std::strerror(errno);
  std::string head(kStepStart.size(), '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  if (in.gcount() != static_cast<std::streamsize>(head.size()) || head != kStepStart) {
    return "not a STEP file (it does not begin with " + std::string(kStepStart) + "): " + file;
  }
  // The end marker, followed by nothing but white space.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  const std::streamoff tail = std::min<std::streamoff>(size, 256);
  std::string end(static_cast<std::size_t>(tail), '\0');
  in.seekg(size - tail);
  in.read(end.data(), tail);
  end.erase(end.find_last_not_of(" \t\r\n") + 1);
  if (!end.ends_with(kStepEnd)) {
    return "the STEP file is cut short (it does not end with " + std::string(kStepEnd) + "): " + file;
  }
  return {};
}

std::string OpenStepFile(sim::Session& cad, const std::string& file) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(file, error);
  if (error || !std::filesystem::exists(path, error)) return "model file not found: " + file;
  if (!std::filesystem::is_regular_file(path, error)) return "the model is not a file: " + file;
  const std::string extension = path.extension().string();
  if (extension != ".step" && extension != ".stp" && extension != ".STEP" && extension != ".STP") {
    return "not a STEP file (.step or .stp): " + file;
  }
  if (std::string problem = StepFileProblem(path, file); !problem.empty()) return problem;
  sim::Model* model = cad.Load(platform::ToWindowsPath(path.string()), PRO_MDL_ANY);
  for (const std::string& warning : cad.ImportWarnings()) std::fprintf(stderr, "warning: %s\n", warning.c_str());
  if (!model) return "the STEP file cannot be read (the reader found no part or assembly in it): " + file;
  cad.Show(*model);
  return {};
}

}  // namespace

std::string OpenSessionModel(const std::string& model) {
  sim::Session::Reset();
  sim::Session& cad = sim::Session::Get();
  sim::RegisterBuiltinModels(cad);
  if (model.starts_with(kSamplePrefix)) return OpenSample(cad, model.substr(kSamplePrefix.size()));
  return OpenStepFile(cad, model);
}

}  // namespace session
