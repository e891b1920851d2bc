#include "tools/session/SessionFiles.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>

#include "platform/PathMapping.h"
#include "platform/Utf8Sequence.h"
#include "sim/host/FileIdentity.h"
#include "sim/host/FileReplacement.h"
#include "sim/host/OutputTarget.h"
#include "tools/session/StandardDescriptors.h"

namespace session {
namespace {

bool IsFile(const std::string& model) { return !model.starts_with("sample:"); }

// The name made absolute against the working folder (whose length is set
// in `working`, 0 for an absolute name); false, with why set, when the
// working folder is gone.
bool Absolute(const std::string& name, std::string& absolute, std::size_t& working, ResolvedPath& resolved) {
  working = 0;
  if (name.starts_with('/')) {
    absolute = name;
    return true;
  }
  const std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
  if (!folder) {
    resolved.why = errno == ENOENT ? std::string("the working folder is gone")
                                   : std::string("the working folder can't be found: ") + std::strerror(errno);
    return false;
  }
  working = std::strlen(folder.get());
  absolute = std::string(folder.get()) + "/" + name;
  return true;
}

// The first part of the path, from its root, that is there but is no
// folder; the path itself when none is.
std::filesystem::path FirstNonFolder(const std::filesystem::path& path) {
  std::filesystem::path part;
  for (const std::filesystem::path& name : path) {
    part /= name;
    struct stat st {};
    if (!name.empty() && ::stat(part.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return part;
  }
  return path;
}

// Why a path the system finds too long is: the working folder's part of it,
// when the name given is not too long itself (`working`: the working
// folder's length, 0 when the name given was absolute).
std::string TooLong(const std::string& absolute, std::size_t working) {
  std::string why = std::strerror(ENAMETOOLONG);
  // The part of the path after the working folder (none when the path is
  // the working folder itself).
  const std::string given = absolute.size() > working ? absolute.substr(working + 1) : std::string();
  if (working == 0 || given.size() >= PATH_MAX) return why;
  for (const std::filesystem::path& name : std::filesystem::path(given))
    if (name.native().size() > NAME_MAX) return why;
  why += ": the working folder's path, of " + std::to_string(working) + " bytes, ";
  return why + (working >= PATH_MAX ? "is longer than a path may be (" + std::to_string(PATH_MAX - 1) + " bytes)"
                                    : "leaves too few of the " + std::to_string(PATH_MAX - 1) +
                                          " bytes a path may take for the name");
}

// The folder as the system resolves it. The system's own look-up says why
// it can't be first, so that the reason is what any use of the path would
// meet (a path longer than the system takes is refused, not shortened).
ResolvedPath ResolveFolder(const std::string& absolute, std::size_t working) {
  ResolvedPath resolved;
  struct stat st {};
  const int failure = ::stat(absolute.c_str(), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  if (failure == ENOENT) {
    resolved.missing = absolute;
  } else if (failure == ENOTDIR) {
    resolved.why = FirstNonFolder(absolute).string() + " is not a folder";
  } else if (failure == ENAMETOOLONG) {
    resolved.why = TooLong(absolute, working);
  } else if (failure != 0) {
    resolved.why = std::strerror(failure);
  } else if (const std::unique_ptr<char, decltype(&std::free)> real(::realpath(absolute.c_str(), nullptr), &std::free);
             real) {
    resolved.path = real.get();
  } else {
    resolved.why = std::strerror(errno);
  }
  return resolved;
}

std::string ModelProblem(const std::string& model, const std::filesystem::path& path) {
  if (const std::string why = HostFormProblem(path); !why.empty())
    return "the model file can't be given to the CAD program: " + why + ": " + path.string();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    return errno == ENOENT ? "model file not found: " + model
                           : "cannot read the model file " + model + ": " + std::strerror(errno);
  }
  if (!S_ISREG(st.st_mode)) return "the model is not a file: " + model;
  const std::string extension = path.extension().string();
  if (extension != ".step" && extension != ".stp" && extension != ".STEP" && extension != ".STP")
    return "not a STEP file (.step or .stp): " + model;
  return {};
}

// A refusal when the output is the model's file (by another spelling of its
// path, through a link or a hard link, or a standard stream on it: the files
// are compared by device and inode); empty when it is not.
std::string OutputIsModelProblem(const struct stat& output, const std::string& model) {
  struct stat st {};
  if (!IsFile(model) || ::stat(model.c_str(), &st) != 0 || !simhost::SameFile(st, output)) return {};
  return "the output is the model file " + model + ": give another --output, the model is never overwritten";
}

// A file its owner made read-only is not replaced behind their back,
// whoever runs the tool: root may write any file, so the permission bits
// say it, not the system's answer to the user alone.
std::string ReadOnlyProblem(const simhost::OutputTarget& target, const struct stat& file) {
  if ((file.st_mode & 0222) == 0) return "it is read-only (its permission bits let no one write it)";
  if (::faccessat(target.Folder(), target.Name().c_str(), W_OK, AT_SYMLINK_NOFOLLOW) != 0) return std::strerror(errno);
  return {};
}

std::string StreamName(int stream) { return stream == STDOUT_FILENO ? "output" : "error"; }

// The output written through one of the tool's standard streams: the
// standard output or error, open for writing, and not the model.
std::string StreamProblem(const simhost::OutputTarget& target, const std::string& output, const std::string& model) {
  const std::string cannot = "cannot write the output " + output + ": ";
  const int stream = target.Stream();
  if (stream == STDIN_FILENO) return cannot + "it is the standard input";
  if (stream > STDERR_FILENO)
    return cannot + "it names the tool's descriptor " + std::to_string(stream) +
           ", no standard output (the output may be a file, /dev/stdout or /dev/stderr)";
  if (StartedClosed(stream)) return cannot + "the standard " + StreamName(stream) + " was closed when the tool started";
  struct stat st {};
  if (::fstat(stream, &st) == 0)
    if (std::string problem = OutputIsModelProblem(st, model); !problem.empty()) return problem;
  if (const std::string why = simhost::WriteProblem(target); !why.empty()) return cannot + why;
  return {};
}

// The output written as a file: what the save will meet, tried or told
// beforehand, so that an output it can't write is refused before the run.
std::string FileProblem(const simhost::OutputTarget& target, const std::string& output, const std::string& model) {
  const std::optional<struct stat> entry = target.Entry();
  if (entry) {
    if (std::string problem = OutputIsModelProblem(*entry, model); !problem.empty()) return problem;
    if (S_ISDIR(entry->st_mode)) return "the output is a folder: " + output;
  }
  if (const std::string why = simhost::WriteProblem(target); !why.empty())
    return "cannot write the output " + output + ": " + why;
  if (!entry) return {};
  std::string why = simhost::ReplaceProblem(target);
  if (why.empty()) why = ReadOnlyProblem(target, *entry);
  return why.empty() ? std::string() : "cannot replace the output " + output + ": " + why;
}

}  // namespace

ResolvedPath SystemFolder(const std::string& name) {
  ResolvedPath resolved;
  std::string absolute;
  std::size_t working = 0;
  return Absolute(name, absolute, working, resolved) ? ResolveFolder(absolute, working) : resolved;
}

ResolvedPath SystemPath(const std::string& name) {
  ResolvedPath resolved;
  std::string absolute;
  std::size_t working = 0;
  if (!Absolute(name, absolute, working, resolved)) return resolved;
  const std::size_t slash = absolute.rfind('/');
  const std::string last = absolute.substr(slash + 1);
  if (last.empty() || last == "." || last == "..") return ResolveFolder(absolute, working);
  resolved = ResolveFolder(slash == 0 ? "/" : absolute.substr(0, slash), working);
  if (!resolved.path.empty()) resolved.path /= last;
  return resolved;
}

std::string HostFormProblem(const std::filesystem::path& path) {
  const std::string& given = path.native();
  const std::string back = platform::ToPosixPath(platform::ToWindowsPath(given));
  if (back == given) return {};
  for (auto part = path.begin(); part != path.end(); ++part) {
    const std::string& name = part->native();
    const std::string what = (std::next(part) == path.end() ? "its name \"" : "its folder \"") + name + "\"";
    if (name.find('\\') != std::string::npos)
      return what + " holds a backslash, which the CAD program reads as a folder separator";
    if (!platform::IsUtf8(name))
      return what + " is not UTF-8 text, which the CAD program's names can't carry";
  }
  const std::string root = platform::DriveRoot();
  if (given.starts_with(root + "/")) {
    const std::string drive = given.substr(root.size() + 1, 1);
    const std::string letter(1, static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0]))));
    return "its folder \"" + drive + "\" in the drive root " + root + " is the drive " + letter +
           ": to the CAD program, which is the folder \"" + letter + "\" there";
  }
  return "the CAD program names another path by it: " + back;
}

JudgedPath JudgeModelFile(const std::string& model) {
  if (!IsFile(model)) return {};
  const ResolvedPath resolved = SystemPath(model);
  if (!resolved.missing.empty()) return {.path = {}, .problem = "model file not found: " + model};
  if (resolved.path.empty()) return {.path = {}, .problem = "cannot read the model file " + model + ": " + resolved.why};
  return {.path = resolved.path, .problem = ModelProblem(model, resolved.path)};
}

std::string MakeOutputFolder(const std::string& folder) {
  if (folder.empty() || ::mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST) return {};
  return "cannot make the output's folder " + folder + ": " + std::strerror(errno);
}

JudgedOutput JudgeOutput(const std::string& output, const std::string& model) {
  JudgedOutput judged;
  const ResolvedPath resolved = SystemPath(output);
  if (!resolved.missing.empty()) {
    judged.problem = "output folder not found: " + resolved.missing.string();
  } else if (resolved.path.empty()) {
    judged.problem = "cannot write the output " + output + ": " + resolved.why;
  } else if (const std::string why = HostFormProblem(resolved.path); !why.empty()) {
    judged.problem = "the output can't be given to the CAD program: " + why + ": " + resolved.path.string();
  } else if (simhost::JudgedTarget target = simhost::JudgeTarget(resolved.path.string()); !target.target) {
    judged.problem = "cannot write the output " + resolved.path.string() + ": " + target.problem;
  } else {
    judged.target = std::make_shared<simhost::OutputTarget>(std::move(*target.target));
    const std::string path = resolved.path.string();
    judged.problem = judged.target->IsStream() ? StreamProblem(*judged.target, path, model)
                                               : FileProblem(*judged.target, path, model);
  }
  if (!judged.problem.empty()) return {.path = {}, .target = nullptr, .problem = std::move(judged.problem)};
  judged.path = resolved.path;
  return judged;
}

}  // namespace session
