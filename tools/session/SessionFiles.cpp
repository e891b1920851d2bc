#include "tools/session/SessionFiles.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/TextConversion.h"

namespace session {
namespace {

bool IsUtf8(const std::string& text) {
  return text.empty() || ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0) > 0;
}

// The name with every byte outside printable ASCII written as \xNN, so that
// an error shows exactly what was given.
std::string Shown(const std::string& name) {
  std::string shown;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
    }
  }
  return shown;
}

}  // namespace

std::string FileNameProblem(const std::string& name) {
  if (name.find('\\') != std::string::npos) {
    return "a file name with a backslash is not taken (the CAD program reads it as a folder separator): " + name;
  }
  if (!IsUtf8(name)) return "a file name must be UTF-8 text, not " + Shown(name);
  return {};
}

std::string OutputProblem(const std::filesystem::path& output) {
  std::error_code error;
  if (std::filesystem::is_directory(output, error)) return "the output is a folder: " + output.string();
  const std::filesystem::path folder = output.parent_path();
  if (!std::filesystem::is_directory(folder, error)) return "output folder not found: " + folder.string();
  // The output is written beside itself first and then renamed into place:
  // the folder must take a new file, and an existing output must be writable.
  std::string probe = (folder / ".qxpe-session-XXXXXX").string();
  const int made = ::mkstemp(probe.data());
  if (made < 0) return "cannot create the output in " + folder.string() + ": " + std::strerror(errno);
  ::close(made);
  ::unlink(probe.c_str());
  if (std::filesystem::exists(output, error)) {
    const int existing = ::open(output.c_str(), O_WRONLY | O_CLOEXEC);
    if (existing < 0) return "cannot replace the output " + output.string() + ": " + std::strerror(errno);
    ::close(existing);
  }
  return {};
}

}  // namespace session
