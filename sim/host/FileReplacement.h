// Writes a whole file so that it is either replaced completely or left as it
// was: the bytes go to a new file beside it, which is renamed into place
// only when every byte is written. A write that fails (the disk full, a file
// size limit) leaves no partial file behind.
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

// Removes the file a replacement is writing now, if any, so that a process
// stopped by a signal leaves nothing beside the file it was replacing. Safe
// to call from a signal handler.
void RemoveReplacementInProgress();

}  // namespace simhost
