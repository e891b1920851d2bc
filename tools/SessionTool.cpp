// qxpe-session: runs one whole transfer session on a model, the way the host
// and the CAD program would, shows its progress, and writes the host's output.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/TextConversion.h"
#include "tools/ProgressView.h"
#include "tools/session/SessionRun.h"

namespace {

constexpr int kTransferFailed = 1;
constexpr int kBadUsage = 2;
constexpr int kBroken = 3;

int UsageError(const std::string& error) {
  std::fprintf(stderr, "qxpe-session: %s\n", error.c_str());
  std::fprintf(stderr, "run qxpe-session --help for usage\n");
  return kBadUsage;
}

void PrintSummary(const session::SessionResult& result) {
  if (result.summary) {
    const session::SessionSummary& s = *result.summary;
    std::printf("parts %d, bodies %d, faces %d, edges %d, vertices %d, parameters %d, named selections %d\n", s.parts,
                s.bodies, s.faces, s.edges, s.vertices, s.parameters, s.namedSelections);
    std::printf("host parts:\n%s", session::FormatPartTree(s).c_str());
  }
  if (result.refresh) std::printf("refresh: %s\n", session::FormatRefreshSummary(*result.refresh).c_str());
  std::printf("output: %s\n", result.outputPath.c_str());
}

void PrintTimings(const session::SessionTimings& t) {
  std::printf("time opening the model  %8.3f s  (read %.3f s, build %.3f s)\n", t.open, t.read, t.open - t.read);
  std::printf("time transfer           %8.3f s\n", t.transfer);
  std::printf("time mass properties    %8.3f s\n", t.massProperties);
  std::printf("time saving the output  %8.3f s\n", t.save);
}

int Run(const std::vector<std::string>& arguments) {
  const session::ParsedOptions parsed = session::ParseArguments(arguments);
  if (parsed.help) {
    std::fputs(session::Usage().c_str(), stdout);
    std::fputs(session::SettingsHelp().c_str(), stdout);
    return 0;
  }
  if (!parsed.options) return UsageError(parsed.error);

  ProgressView view(stdout, ::isatty(STDOUT_FILENO) != 0);
  const session::SessionResult result = session::RunSession(*parsed.options, view);
  view.Finish();
  // A model or output that can't be used is no mistake of the command line.
  if (!result.error.empty()) {
    std::fprintf(stderr, "qxpe-session: %s\n", result.error.c_str());
    return kTransferFailed;
  }
  if (!result.refreshError.empty()) {
    std::fprintf(stderr, "qxpe-session: %s\n", result.refreshError.c_str());
    return kBadUsage;
  }

  if (result.hr == S_OK) {
    PrintSummary(result);
    if (parsed.options->timings) PrintTimings(result.timings);
    return 0;
  }
  std::fprintf(stderr, "transfer failed: HRESULT 0x%08X\n", static_cast<unsigned int>(result.hr));
  for (const std::u16string& text : result.errors) {
    std::fprintf(stderr, "host error: %s\n", platform::ToUtf8(text).c_str());
  }
  if (parsed.options->timings) PrintTimings(result.timings);
  return kTransferFailed;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qxpe-session: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "qxpe-session: unexpected failure\n");
  }
  return kBroken;
}
