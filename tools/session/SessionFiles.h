// The files a session names, judged before anything of the run: each as
// the system resolves it and as the CAD program will be given it; the model
// must be a STEP file there, the output a file the run may replace, and
// never the model.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "sim/host/OutputTarget.h"

namespace session {

// A path as the system resolves it, or why it can't be resolved.
struct ResolvedPath {
  std::filesystem::path path;     // empty when it can't be resolved
  std::filesystem::path missing;  // the folder not found, when that is why
  std::string why;                // otherwise why, naming the part of the path concerned
};

// A folder given on the command line or in the environment as the system
// resolves it: absolute, with every link, "." and ".." followed.
ResolvedPath SystemFolder(const std::string& name);

// A file given on the command line as the system resolves it: its folder as
// SystemFolder resolves it, its last name as given (a link there stays a
// link, to be followed where the file is used). Taking ".." by its spelling
// instead would name another file than the system does when the folder
// before it is a link. A name that ends in "/", "." or ".." names a folder,
// resolved whole.
ResolvedPath SystemPath(const std::string& name);

// Why the CAD program, given the path in its Windows form, would name
// another file: the path does not come back from that form unchanged (a
// backslash in a name, bytes that are not UTF-8, a folder in the drive root
// that reads as a drive). Names the part of the path and why, as a clause;
// empty when the path comes back unchanged.
std::string HostFormProblem(const std::filesystem::path& path);

// A path judged for a run: the path as the system resolves it, or why the
// run can't use it, in one line.
struct JudgedPath {
  std::filesystem::path path;
  std::string problem;  // empty when the run can use the path
};

// The model's file: a STEP file (.step or .stp) the CAD program can be
// given. A built-in sample ("sample:<name>") is no file: no path, no
// problem.
JudgedPath JudgeModelFile(const std::string& model);

// Makes the folder a default output goes into where it is not there, one
// level, as mkdir does (nothing for ""): empty, or why not in one line.
std::string MakeOutputFolder(const std::string& folder);

// The output, judged once: where its save goes is held from here on
// (OutputTarget.h), whatever its path names later.
struct JudgedOutput {
  std::filesystem::path path;  // as the system resolves it, the path the module is given
  std::shared_ptr<simhost::OutputTarget> target;
  std::string problem;  // empty when the run can use the output
};

// The output: new or a regular file (a link to one is followed), never the
// model's file, in a folder that takes a new file of the output's name and
// the longer one it is written under first, and lets it be renamed over the
// file there (an append-only, immutable or mounted file, or another user's
// in a sticky folder, can't be); a file whose permission bits let no one
// write it, or that the user may not write, is left alone. Or the tool's
// standard output or error (/dev/stdout, /dev/fd/2, ...), written through
// its descriptor where it was open when the tool started.
JudgedOutput JudgeOutput(const std::string& output, const std::string& model);

}  // namespace session
