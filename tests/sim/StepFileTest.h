// A test that writes the STEP texts it reads into a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/common/UniqueTempFolder.h"

namespace sim {

class StepFileTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeUniqueTempFolder("qx-step-file-"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The text as the file `name` of the folder; its path.
  std::string Write(const std::string& text, const std::string& name = "input.step") {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::filesystem::path folder_;
};

}  // namespace sim
