#include "PartSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "tools/session/SessionRun.h"

nlohmann::json RunPartSession(const std::string& model, const simhost::SettingsValues& settings, bool probe,
                              HRESULT& result) {
  session::SessionOptions options;
  options.model = model;
  options.settings = settings;
  options.probeEvaluators = probe;
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  options.output = (std::filesystem::temp_directory_path() / ("qx-e2e-" + test + "-" + std::to_string(::getpid()) + ".json")).string();
  QuietObserver quiet;
  const session::SessionResult run = session::RunSession(options, quiet);
  std::filesystem::remove(options.output);
  EXPECT_EQ(run.error, "");
  result = run.hr;
  if (run.json.empty()) return nlohmann::json();
  return nlohmann::json::parse(run.json)["parts"].at(0)["children"].at(0);
}
