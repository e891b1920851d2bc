#include "tools/session/SessionModel.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "creo/Models.h"
#include "platform/PathMapping.h"
#include "platform/TextConversion.h"
#include "sim/common/PrintableBytes.h"
#include "sim/creo/BuiltinModels.h"
#include "sim/creo/Session.h"
#include "tools/session/WordList.h"

namespace session {
namespace {

constexpr std::string_view kSamplePrefix = "sample:";

// The built-in models a user may open; the others are their components.
constexpr std::string_view kSamples[] = {"bracket", "assembly"};

std::string OpenSample(sim::Session& cad, const std::string& name) {
  if (const std::string problem = SampleProblem(std::string(kSamplePrefix) + name); !problem.empty()) return problem;
  sim::Model* model = cad.Retrieve(platform::ToUtf16(name), PRO_MDL_PART);
  if (!model) model = cad.Retrieve(platform::ToUtf16(name), PRO_MDL_ASSEMBLY);
  if (!model) return "the sample \"" + name + "\" could not be built";
  cad.Show(*model);
  return {};
}

void PrintWarning(const std::string& warning) {
  std::fprintf(stderr, "warning: %s\n", simcommon::PrintableLine(warning).c_str());
}

std::string OpenStepFile(sim::Session& cad, const std::string& file, const std::filesystem::path& path) {
  // A warning before the reader starts (why the read will take long) is
  // the user's at once.
  cad.SetReadNotices(PrintWarning);
  // The session checks the file before its reader builds anything of it,
  // and says why it refused it.
  sim::Model* model = cad.Load(platform::ToWindowsPath(path.string()), PRO_MDL_ANY);
  for (const std::string& warning : cad.ImportWarnings()) PrintWarning(warning);
  if (!model) {
    const std::string& why = cad.LoadError();
    return (why.empty() ? std::string("the reader found no part or assembly in the STEP file") : why) + ": " + file;
  }
  cad.Show(*model);
  return {};
}

}  // namespace

std::string SampleProblem(const std::string& model) {
  if (!model.starts_with(kSamplePrefix)) return {};
  const std::string_view name = std::string_view(model).substr(kSamplePrefix.size());
  std::vector<std::string> samples;
  for (const std::string_view sample : kSamples) {
    if (sample == name) return {};
    samples.push_back(std::string(kSamplePrefix) + std::string(sample));
  }
  return "unknown sample \"" + std::string(name) + "\" (the samples are " + WordList(samples) + ")";
}

std::string OpenSessionModel(const std::string& model, const std::filesystem::path& file) {
  sim::Session::Reset();
  sim::Session& cad = sim::Session::Get();
  sim::RegisterBuiltinModels(cad);
  if (model.starts_with(kSamplePrefix)) return OpenSample(cad, model.substr(kSamplePrefix.size()));
  return OpenStepFile(cad, model, file);
}

}  // namespace session
