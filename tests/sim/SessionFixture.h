// A fresh simulated session for each test.
#pragma once

#include <gtest/gtest.h>

#include "creo/Toolkit.h"
#include "sim/creo/Array.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/Session.h"
#include "sim/creo/Text.h"

// Each test starts from a reset session; TearDown expects as many live arrays as there were at
// SetUp, so every array a test takes must be freed.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Session::Reset();
    liveArrays_ = sim::LiveArrayCount();
  }
  void TearDown() override { EXPECT_EQ(sim::LiveArrayCount(), liveArrays_) << "an array was not freed"; }

  // The current session, fresh after SetUp's Reset.
  sim::Session& session() { return sim::Session::Get(); }

 private:
  int liveArrays_ = 0;
};
