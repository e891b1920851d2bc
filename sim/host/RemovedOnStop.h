// What a stop removes: the files and folders a process is making and must
// not leave behind when a signal ends it (a session's own folder, a file
// written beside the one it replaces). One table serves every maker in the
// process; the handler of the stop signals reads it without allocating.
#pragma once

#include <string>

namespace simhost {

// Lists a file or folder to remove on a stop while it lives. List a path
// before making it, so that no moment leaves it made and unlisted (removing
// what is not there yet does nothing). A folder goes once what it holds has
// gone, in whatever order they were listed.
class RemovedOnStop {
 public:
  // Throws std::length_error when the table is full. A path longer than any
  // the system makes is not listed: there will be nothing to remove.
  explicit RemovedOnStop(const std::string& path);
  // The name in a folder held open (which must stay open while listed),
  // removed there whatever its path names by then.
  RemovedOnStop(int folder, const std::string& name);
  ~RemovedOnStop();
  RemovedOnStop(const RemovedOnStop&) = delete;
  RemovedOnStop& operator=(const RemovedOnStop&) = delete;

  // Removes the path now as a stop would, needing no memory: where memory
  // ran out, a removal that walks a folder can fail. A folder goes only
  // once empty: remove what it holds first. errno is kept.
  void RemoveNow() const;

 private:
  int slot_ = -1;
};

// Removes every listed path: the files, then the folders that are empty by
// then, inner ones first. Only unlinkat on fixed storage: safe in a signal
// handler. errno is kept.
void RemoveListedOnStop();

}  // namespace simhost
