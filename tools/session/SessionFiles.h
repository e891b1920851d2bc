// The files a session names, checked before it starts: names are taken as
// given or refused, and the output must be creatable.
#pragma once

#include <filesystem>
#include <string>

namespace session {

// Why a file name given on the command line can't be taken as given: a
// backslash, which the CAD program's paths read as a folder separator, or
// bytes that are not UTF-8, which its wide names can't carry. Empty when it
// can.
std::string FileNameProblem(const std::string& name);

// Why the output can't be written (a folder, a folder that is missing, a
// folder or file that refuses writing), in one line; empty when it can.
std::string OutputProblem(const std::filesystem::path& output);

}  // namespace session
