// A temporary folder for one test, removed with everything in it at the end;
// it also serves as the drive root, so "C:\..." paths land inside it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/PathMapping.h"
#include "tests/common/UniqueTempFolder.h"

class TempFolder {
 public:
  TempFolder() {
    path_ = MakeUniqueTempFolder("qxplatform");
    platform::SetDriveRoot(path_.string());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};
