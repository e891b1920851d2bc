// Writes a whole file so that it is either replaced completely or left as it
// was: the bytes go to a new file beside it, which is renamed into place
// only when every byte is written. A write that fails (the disk full, a file
// size limit) leaves no partial file behind, and neither does a stop: the
// file beside is listed for removal on a stop (RemovedOnStop) from before it
// exists until it is in place. Its name is the file's own between "." and a
// random ending, so no file a killed process left stands in the way.
//
// Only a regular file is replaced. A link is followed: the file it names is
// replaced and the link stays. The new file keeps the replaced file's
// permission bits; a file made new gets those of any new file.
#pragma once

#include <string>
#include <string_view>

namespace simhost {

// Empty when the file was replaced; otherwise why not, in words (the
// system's reason, or what the path names when it is not a regular file).
std::string ReplaceFile(const std::string& path, std::string_view bytes);

// Why ReplaceFile could not replace the file, in the same words, found
// without touching it: the file a replacement would write beside it is made
// and removed again. Empty when it can.
std::string ReplacementProblem(const std::string& path);

// The file whose replacement a stop can no longer undo: a process's output.
// From the moment ReplaceFile renames a new file into place there, the stop
// signals stay held in the renaming thread (StopsHeld, kept), so that a stop
// that comes later leaves the process to end with its own status and the
// file in place. The file is known by what it is (after the rename, the same
// device and inode as the path given here), not by the spelling of its
// path. One at a time, while this lives.
class HoldStopsOnceReplaced {
 public:
  explicit HoldStopsOnceReplaced(const std::string& path);
  ~HoldStopsOnceReplaced();
  HoldStopsOnceReplaced(const HoldStopsOnceReplaced&) = delete;
  HoldStopsOnceReplaced& operator=(const HoldStopsOnceReplaced&) = delete;
};

}  // namespace simhost
