// Where a host's output goes, judged once and then held: a file by its name
// in a folder held open, so that no link switched afterwards (on the way to
// the folder, or the link the output was named by) changes where the save
// goes; or a standard stream of the process, named by its descriptor
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N), which is written through that
// descriptor and never replaced.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "sim/common/Descriptor.h"

namespace simhost {

class OutputTarget {
 public:
  // The file `name` in the folder open as `folder`.
  OutputTarget(simcommon::Descriptor folder, std::string name) : folder_(std::move(folder)), name_(std::move(name)) {}
  // The process's own descriptor.
  explicit OutputTarget(int stream) : stream_(stream) {}

  bool IsStream() const { return stream_ >= 0; }
  int Stream() const { return stream_; }
  // The folder held (opened with O_PATH), and the file's name in it.
  int Folder() const { return folder_.Get(); }
  const std::string& Name() const { return name_; }
  // The held folder's path as the system names it now, for messages.
  std::string FolderPath() const;
  // What the name holds in the held folder, not followed when it is a link:
  // none when it holds nothing; errno tells why when it could not be found.
  std::optional<struct stat> Entry() const;

  // Once the output is written there, the stop signals stay held in the
  // writing thread (simhost::StopsHeld, kept), so that a stop that comes
  // later leaves the process to end with its own status and the output in
  // place: for a process whose output this is.
  void HoldStopsOnceWritten() { holdStops_ = true; }
  bool HoldsStopsOnceWritten() const { return holdStops_; }

 private:
  simcommon::Descriptor folder_;
  std::string name_;
  int stream_ = -1;
  bool holdStops_ = false;
};

// A path judged as a target: the target, or why the path names nowhere a
// save can write, in words.
struct JudgedTarget {
  std::optional<OutputTarget> target;
  std::string problem;
};

// The place the path names, every link on the way followed now as the
// system follows it (the folders, and a link at its name, to the file it
// names): that file's folder opened and held, and its name there. A name in
// the process's own descriptor folder names that descriptor: a stream
// target. Refused: a link to nothing, to a file with no path (another
// process's descriptor of a pipe, a deleted file), or to what is no regular
// file; a name that is a folder's (ending in "/", "." or "..").
JudgedTarget JudgeTarget(const std::string& path);

// Why a file of that mode is no regular file a save may replace, in words
// ("it is a folder", "it is a pipe or FIFO, not a regular file", ...).
std::string NotRegular(mode_t mode);

}  // namespace simhost
