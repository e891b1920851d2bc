// Small helpers of the recording host's tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/BstrHolder.h"
#include "platform/ClassFactory.h"
#include "platform/ClassRegistry.h"
#include "platform/ComPtr.h"
#include "platform/PathMapping.h"
#include "tests/common/UniqueTempFolder.h"

namespace hosttest {

// Creates an object of the host's class as the module does.
template <class T>
ComPtr<T> Create(REFCLSID clsid) {
  ComPtr<T> object;
  EXPECT_EQ(OrvAtlCoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, object), S_OK);
  return object;
}

// A fresh folder that stands for drive C: for the life of the test.
class DriveFolder {
 public:
  DriveFolder() {
    root_ = MakeUniqueTempFolder("qx-host-");
    std::filesystem::create_directories(root_ / "C");
    platform::SetDriveRoot(root_.string());
  }
  ~DriveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::filesystem::path OnDriveC(const std::string& name) const { return root_ / "C" / name; }

 private:
  std::filesystem::path root_;
};

}  // namespace hosttest
