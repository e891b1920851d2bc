// What one run of the session tool is asked to do, and how the command line
// says it (Usage() of SessionHelp.h describes every option):
//   qxpe-session [--model sample:bracket|sample:assembly|FILE.step]
//                [--set NAME=VALUE]... [--output FILE.json] [--doc NAME|--active]
//                [--probe-evaluators] [--timings]
//                [--refresh [--edit [MODEL:]NAME=VALUE]... [--selective PATH]...] [--]
// --help anywhere before "--" asks for the help, whatever else the line
// holds; "--" ends the options.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/host/SettingsValues.h"

namespace session {

// A value the user changes in the host before a refresh: NAME as the host
// received it (a dimension symbol or parameter name), held by the model
// named (empty: whichever one model holds it).
struct ValueEdit {
  std::string model;
  std::string name;
  double value = 0;
  // [MODEL:]NAME=VALUE as given, for the messages.
  std::string given;
};

struct SessionOptions {
  // "sample:<name>" for a built-in model, otherwise a STEP file.
  std::string model = "sample:bracket";
  simhost::SettingsValues settings;
  std::string output = "session.json";
  // The folder a run makes for its output before anything else (one level),
  // when the output is the default the caller gave; empty for none.
  std::string outputFolder;
  // The document to name: none asks the module for the active document's
  // name first, as the host does; --active names none.
  enum class Document { Ask, Named, Active };
  Document document = Document::Ask;
  std::string documentName;
  // The host asks every face, edge and curve evaluator at fixed parameters
  // when it saves, and writes the answers next to the entity.
  bool probeEvaluators = false;
  // Prints the wall time of each phase after the summary.
  bool timings = false;
  // After the first transfer, a refresh from the streams the host kept, with
  // the edits applied to the host's values first; selected parts make it a
  // selective update of those parts.
  bool refresh = false;
  std::vector<ValueEdit> edits;
  std::vector<std::string> selectedParts;
};

// The options of the arguments after the program's name, or a one-line
// error naming the first mistake (and no options), or the help asked for.
struct ParsedOptions {
  std::optional<SessionOptions> options;
  std::string error;
  bool help = false;
};
// defaultOutput: the output where no --output names one, its folder made by
// the run (the tool takes it from QX_SESSION_DEFAULT_OUTPUT, which
// scripts/session sets to out/session.json); session.json when empty.
ParsedOptions ParseArguments(const std::vector<std::string>& arguments, const std::string& defaultOutput = {});

// One option of the command line, as the parser takes it and the usage text
// describes it.
struct CommandLineOption {
  std::string_view name;   // "--model"
  std::string_view alias;  // another spelling ("-h" of "--help"), or empty
  std::string_view value;  // what its value is ("MODEL"); empty when it takes none
  bool once;               // given once at most
  // Takes the option (and its value) into the options: a one-line error, or
  // empty. None for the options the parser reads itself (--help, --).
  std::string (*take)(const std::string& value, SessionOptions& options);
  // What it does, in lines parted by "\n".
  std::string_view help;
};
// Every option, in the order the usage text lists them.
const std::vector<CommandLineOption>& CommandLineOptions();

// Sets one setting by the name of its getter without "Get" (GeometryMode,
// ParameterKeys, ...); a one-line error, naming the values it takes, for an
// unknown name or a value the module gives no meaning to, else empty.
std::string ApplySetting(simhost::SettingsValues& settings, const std::string& name, const std::string& value);

// Every setting name, in the order the module reads them.
const std::vector<std::string>& SettingNames();

}  // namespace session
