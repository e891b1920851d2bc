// The files a session names, checked before it starts: names are taken as
// given or refused, the output must be a file the run may replace, and never
// the model.
#pragma once

#include <filesystem>
#include <string>

namespace session {

// A path given on the command line as the system resolves it: its folder
// with every link, "." and ".." followed, its last name as given (a link
// there stays a link, to be followed where the file is used). Taking ".."
// by its spelling instead would name another file than the system does
// when the folder before it is a link. The absolute path as given when its
// folder can't be resolved, so that using it says why.
std::filesystem::path SystemPath(const std::string& name);

// Why a file name given on the command line can't be taken as given: a
// backslash, which the CAD program's paths read as a folder separator, or
// bytes that are not UTF-8, which its wide names can't carry. Empty when it
// can.
std::string FileNameProblem(const std::string& name);

// The same for a folder the session hands the CAD program, as a clause
// ("its path holds a backslash, ..."); empty when it can take it.
std::string FolderPathProblem(const std::string& folder);

// Why the output can't be written, in one line; empty when it can. It must
// be new or a regular file (a link to one is followed), in a folder that
// takes a new file of the output's name and the longer one it is written
// under first; a file that refuses writing is left alone.
std::string OutputProblem(const std::filesystem::path& output);

// A one-line refusal when the output names the model's file (by another
// spelling of its path, through a link or a hard link: the files are
// compared by device and inode); empty when it does not. A built-in sample
// is no file.
std::string OutputIsModelProblem(const std::filesystem::path& output, const std::string& model);

}  // namespace session
