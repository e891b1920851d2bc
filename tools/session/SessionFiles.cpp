#include "tools/session/SessionFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

#include "platform/PathMapping.h"
#include "platform/TextConversion.h"
#include "sim/host/FileIdentity.h"
#include "sim/host/FileReplacement.h"

namespace session {
namespace {

bool IsFile(const std::string& model) { return !model.starts_with("sample:"); }

// The name made absolute against the working folder; false, with why set,
// when the working folder is gone.
bool Absolute(const std::string& name, std::string& absolute, ResolvedPath& resolved) {
  if (name.starts_with('/')) {
    absolute = name;
    return true;
  }
  const std::unique_ptr<char, decltype(&std::free)> working(::getcwd(nullptr, 0), &std::free);
  if (!working) {
    resolved.why = errno == ENOENT ? std::string("the working folder is gone")
                                   : std::string("the working folder can't be found: ") + std::strerror(errno);
    return false;
  }
  absolute = std::string(working.get()) + "/" + name;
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

// The folder as the system resolves it. The system's own look-up says why
// it can't be first, so that the reason is what any use of the path would
// meet (a path longer than the system takes is refused, not shortened).
ResolvedPath ResolveFolder(const std::string& absolute) {
  ResolvedPath resolved;
  struct stat st {};
  const int failure = ::stat(absolute.c_str(), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  if (failure == ENOENT) {
    resolved.missing = absolute;
  } else if (failure == ENOTDIR) {
    resolved.why = FirstNonFolder(absolute).string() + " is not a folder";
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

// A refusal when the output names the model's file (by another spelling of
// its path, through a link or a hard link: the files are compared by device
// and inode); empty when it does not.
std::string OutputIsModelProblem(const std::filesystem::path& output, const std::string& model) {
  if (!IsFile(model) || !simhost::SameFile(output.string(), model)) return {};
  return "the output is the model file " + model + ": give another --output, the model is never overwritten";
}

// A file its owner made read-only is not replaced behind their back,
// whoever runs the tool: root may write any file, so the permission bits
// say it, not the system's answer to the user alone.
std::string ReadOnlyProblem(const std::filesystem::path& output) {
  struct stat st {};
  if (::stat(output.c_str(), &st) != 0) return {};
  if ((st.st_mode & 0222) == 0) return "it is read-only (its permission bits let no one write it)";
  if (::access(output.c_str(), W_OK) != 0) return std::strerror(errno);
  return {};
}

std::string OutputProblem(const std::filesystem::path& output, const std::string& model) {
  if (const std::string why = HostFormProblem(output); !why.empty())
    return "the output can't be given to the CAD program: " + why + ": " + output.string();
  if (std::string problem = OutputIsModelProblem(output, model); !problem.empty()) return problem;
  std::error_code error;
  if (std::filesystem::is_directory(output, error)) return "the output is a folder: " + output.string();
  if (const std::string why = simhost::ReplacementProblem(output.string()); !why.empty())
    return "cannot write the output " + output.string() + ": " + why;
  if (const std::string why = ReadOnlyProblem(output); !why.empty())
    return "cannot replace the output " + output.string() + ": " + why;
  return {};
}

}  // namespace

ResolvedPath SystemFolder(const std::string& name) {
  ResolvedPath resolved;
  std::string absolute;
  return Absolute(name, absolute, resolved) ? ResolveFolder(absolute) : resolved;
}

ResolvedPath SystemPath(const std::string& name) {
  ResolvedPath resolved;
  std::string absolute;
  if (!Absolute(name, absolute, resolved)) return resolved;
  const std::size_t slash = absolute.rfind('/');
  const std::string last = absolute.substr(slash + 1);
  if (last.empty() || last == "." || last == "..") return ResolveFolder(absolute);
  resolved = ResolveFolder(slash == 0 ? "/" : absolute.substr(0, slash));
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
    if (platform::ToUtf8(platform::ToUtf16(name)) != name)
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

JudgedPath JudgeOutput(const std::string& output, const std::string& model) {
  const ResolvedPath resolved = SystemPath(output);
  if (!resolved.missing.empty())
    return {.path = {}, .problem = "output folder not found: " + resolved.missing.string()};
  if (resolved.path.empty())
    return {.path = {}, .problem = "cannot write the output " + output + ": " + resolved.why};
  return {.path = resolved.path, .problem = OutputProblem(resolved.path, model)};
}

}  // namespace session
