// Writes a whole output where its target (OutputTarget.h) says. A file is
// either replaced completely or left as it was: the bytes go to a new file
// in the held folder, which is renamed over the file's name there only when
// every byte is written. A write that fails (the disk full, a file size
// limit) leaves no partial file behind, and neither does a stop: the new file
// is listed for removal on a stop (RemovedOnStop) from before it exists
// until it is in place. Its name is the file's own between "." and a random
// ending, so no file a killed process left stands in the way.
//
// Only a regular file is replaced, and only by its name in the held folder:
// a rename replaces the name, never writes into the file that stood there.
// The new file keeps the replaced file's permission bits; a file made new
// gets those of any new file. A standard stream is written through its
// descriptor, where it stands (appended where the shell appends), never
// replaced.
#pragma once

#include <string>
#include <string_view>

#include "sim/host/OutputTarget.h"

namespace simhost {

// Empty when the output was written; otherwise why not, in words (the
// system's reason, or what the name holds when it is not a regular file).
std::string WriteOutput(const OutputTarget& target, std::string_view bytes);

// A save to a path no one judged before: judged now (JudgeTarget) and
// written there.
std::string ReplaceFile(const std::string& path, std::string_view bytes);

// Why WriteOutput could not write there, in the same words, found without
// touching the file: what the name holds, the folder's own attributes, and
// a new file made in the folder and removed again. For a stream, whether its
// descriptor is open for writing. Empty when it can.
std::string WriteProblem(const OutputTarget& target);

// Why the file the name holds can't be replaced by a rename, as the system
// will say it, with the cause: an append-only or immutable file, a mount
// point, a sticky folder and another user's file (for a process that may not
// override that). Empty when it can, or when the name holds no file.
std::string ReplaceProblem(const OutputTarget& target);

}  // namespace simhost
