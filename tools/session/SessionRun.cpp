/*
 * Runs one session from start to end. JudgeSession checks the output folder, the output, the model
 * file and the temporary folder in that order. RunSession opens the model in the simulated session
 * and hands over to Transfer. Transfer starts the module, finds its plug-in in the recording host,
 * initialises it with an "Initialize2" stream, asks for the assembly and, with refresh, runs
 * Refresh over the host's recording. After the transfer, the timings, the error texts and the last
 * save's JSON and summaries are gathered into the SessionResult, and then Terminate is called.
 */
#include "tools/session/SessionRun.h"

#include <chrono>
#include <filesystem>
#include <utility>

#include "host/ClassIds.h"
#include "host/IPmPlugIn.h"
#include "platform/BstrHolder.h"
#include "platform/ClassRegistry.h"
#include "platform/PathMapping.h"
#include "platform/TextConversion.h"
#include "sim/creo/Session.h"
#include "sim/host/HostStorage.h"
#include "sim/host/HostStreams.h"
#include "sim/host/Recorder.h"
#include "tools/session/ModuleStart.h"
#include "tools/session/SessionFailure.h"
#include "tools/session/SessionFiles.h"
#include "tools/session/SessionModel.h"
#include "tools/session/StopCleanup.h"

namespace session {
namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so changes to the system clock during a run cannot skew the phase times;
// the result is in fractional seconds.
double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Builds a new storage on each call, so the first transfer and the refresh each get their own. It
// holds one stream named "Initialize2", which carries the output file and the session's settings
// and is written little-endian.
ComPtr<IStorage> InitStorage(const SessionOptions& options, const std::u16string& outputFile) {
  simhost::Initialize2 stream;
  stream.outputFile = outputFile;
  stream.settings = options.settings;
  return simhost::MakeHostStorage({{u"Initialize2", simhost::WriteInitialize2(stream, simhost::ByteOrder::Little)}});
}

// The refresh after a first transfer: the host's stored streams, edited as
// asked, handed back to the module, which the host initialises again with
// the session's output.
void Refresh(const SessionOptions& options, IPmPlugIn& plugIn, BSTR document, const simhost::Recording& recording,
             SessionResult& result) {
  simhost::HostInput input;
  // When an edit cannot be made, the plug-in is neither initialised again nor refreshed, and
  // result.hr keeps the first transfer's success.
  result.refreshError = RefreshInput(recording, options, input);
  if (!result.refreshError.empty()) return;
  // This Initialize names the session's real output path, so the save after the refresh is the one
  // that reaches the output.
  result.hr = plugIn.Initialize(nullptr, InitStorage(options, platform::ToWindowsPath(result.outputPath)).Get());
  if (SUCCEEDED(result.hr)) result.hr = RunRefresh(plugIn, document, input, options.selectedParts);
}

// The transfer as the host runs it, with the recording host in place: the
// module started in the CAD program registers its plug-in, which the host
// finds in its plug-in registry.
void Transfer(const SessionOptions& options, const SessionPaths& paths, SessionObserver& observer,
              SessionResult& result) {
  simhost::Recorder host;
  host.SetProbeOnSave(options.probeEvaluators);
  host.SetOutput(result.outputPath, paths.outputTarget);
  const Clock::time_point start = Clock::now();
  // The session's mass-property time is cumulative, so this transfer's share is a difference: 3.0
  // s before and 4.2 s after gives 1.2 s.
  const double massBefore = sim::Session::Get().Times().massProperties;
  ModuleStart module(observer, paths.temporary);
  // A module that failed to start ends the transfer before any plug-in lookup, and result.hr stays
  // E_FAIL.
  result.error = module.Problem();
  if (!result.error.empty()) return;
  ComPtr<IPmPlugIn> plugIn = host.PlugIn(u"ProEngineer");
  if (!plugIn) {
    result.error = "the module registered no plug-in with the host";
    return;
  }

  // The first transfer of a refresh saves in the session's own folder, so
  // that the output only ever holds the host model after the refresh and no
  // other file beside it is touched.
  const std::u16string outputFile = platform::ToWindowsPath(
      options.refresh ? module.SessionFile("first-transfer.json").string() : result.outputPath);
  result.hr = plugIn->Initialize(nullptr, InitStorage(options, outputFile).Get());
  if (SUCCEEDED(result.hr)) {
    BstrHolder document;
    // With Ask, the plug-in fills the holder with its own active document. With Named, the holder
    // gets the option's name in UTF-16. With Active, the holder is left empty for GetAssembly.
    switch (options.document) {
      case SessionOptions::Document::Ask:
        plugIn->ActiveDocument(document.Put());
        break;
      case SessionOptions::Document::Named:
        document = BstrHolder(platform::ToUtf16(options.documentName));
        break;
      case SessionOptions::Document::Active:
        break;
    }
    result.hr = plugIn->GetAssembly(document, nullptr);
    // The refresh runs only after a successful first transfer, with the same document and the
    // recording of that transfer's streams.
    if (options.refresh && SUCCEEDED(result.hr))
      Refresh(options, *plugIn, document, host.Data(), result);
  }
  SessionTimings& timings = result.timings;
  timings.massProperties = sim::Session::Get().Times().massProperties - massBefore;
  for (const simhost::SaveRecord& save : host.Data().saves) timings.save += save.seconds;
  // The transfer time is what is left of the elapsed time: 10 s in all, less 1.2 s of mass
  // properties and 2.5 s of saves, gives 6.3 s.
  timings.transfer = SecondsSince(start) - timings.massProperties - timings.save;
  result.errors = host.Texts(simhost::EventRecord::Type::Error);
  // After a refused edit, failure stays empty, because refreshError already gives the reason.
  if (result.refreshError.empty()) result.failure = DescribeFailure(result.hr, host.Data(), options);
  if (!host.Data().saves.empty()) {
    // Only the last save is summarised; with a refresh, that is the save made after the refresh.
    result.json = host.Data().saves.back().json;
    result.summary = Summarize(result.json);
    if (options.refresh && SUCCEEDED(result.hr) && result.refreshError.empty())
      result.refresh = SummarizeRefresh(host.Data(), host.Data().saves.back().model);
  }
  // Reached on every path once the plug-in was found, including a failed Initialize or transfer.
  plugIn->Terminate();
}

}  // namespace

JudgedSession JudgeSession(const SessionOptions& options) {
  JudgedSession judged;
  // Each later check runs only while no earlier one refused, so the error is the first refusal and
  // the paths after it stay empty.
  judged.error = MakeOutputFolder(options.outputFolder);
  if (!judged.error.empty()) return judged;
  SessionPaths& paths = judged.paths;
  JudgedOutput output = JudgeOutput(options.output, options.model);
  paths.output = std::move(output.path);
  paths.outputTarget = std::move(output.target);
  judged.error = std::move(output.problem);
  // Moves a judged path and its problem text into the session; the problem is empty when the path
  // can be used.
  const auto take = [&judged](JudgedPath found, std::filesystem::path& path) {
    path = std::move(found.path);
    judged.error = std::move(found.problem);
  };
  if (judged.error.empty()) take(JudgeModelFile(options.model), paths.model);
  if (judged.error.empty()) take(JudgeTemporaryFolder(), paths.temporary);
  return judged;
}

SessionResult RunSession(const SessionOptions& options, JudgedSession judged, SessionObserver& observer) {
  const StopCleanup stops;
  SessionResult result;
  const SessionPaths& paths = judged.paths;
  result.error = std::move(judged.error);
  if (result.error.empty()) {
    const Clock::time_point start = Clock::now();
    // The open is timed as a whole, and the STEP read time comes from the session's own counter.
    result.error = OpenSessionModel(options.model, paths.model);
    result.timings.open = SecondsSince(start);
    result.timings.read = sim::Session::Get().Times().stepRead;
  }
  // A refusal returns before outputPath is set, so the result then carries no output path.
  if (!result.error.empty()) return result;
  result.outputPath = paths.output.string();
  result.outputStream = judged.OutputStream();
  // Once the output is in place, a stop no longer undoes the run.
  paths.outputTarget->HoldStopsOnceWritten();
  Transfer(options, paths, observer, result);
  return result;
}

SessionResult RunSession(const SessionOptions& options, SessionObserver& observer) {
  // This guard spans JudgeSession too; the StopCleanup made inside the other overload only raises
  // the guard count.
  const StopCleanup stops;
  return RunSession(options, JudgeSession(options), observer);
}

}  // namespace session
