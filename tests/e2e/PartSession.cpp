/*
 * Runs one whole session into a fresh temporary folder, deletes that folder, and returns the first
 * child of the first saved part. DataFile finds fixtures under QX_TEST_DATA.
 */
#include "PartSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tools/session/SessionRun.h"
#include "tests/common/UniqueTempFolder.h"

std::string DataFile(const char* name) {
  const char* folder = std::getenv("QX_TEST_DATA");
  if (folder == nullptr) {
    // The failure is only recorded, and the bare name is returned, so the test keeps running and
    // later fails on a missing file.
    ADD_FAILURE() << "QX_TEST_DATA names the test data folder";
    return name;
  }
  return std::string(folder) + "/" + name;
}

nlohmann::json RunPartSession(const std::string& model, const simhost::SettingsValues& settings, bool probe,
                              HRESULT& result) {
  session::SessionOptions options;
  options.model = model;
  options.settings = settings;
  options.probeEvaluators = probe;
  const std::filesystem::path folder = MakeUniqueTempFolder("qx-e2e-part-");
  options.output = (folder / "session.json").string();
  QuietObserver quiet;
  const session::SessionResult run = session::RunSession(options, quiet);
  // The folder is removed before anything is checked, so no run leaves files behind.
  std::filesystem::remove_all(folder);
  EXPECT_EQ(run.error, "");
  result = run.hr;
  if (run.json.empty()) return nlohmann::json();
  // at(0) throws when the saved output has no parts or no children.
  return nlohmann::json::parse(run.json)["parts"].at(0)["children"].at(0);
}
