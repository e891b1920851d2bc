// Failure injection: any TOOLKIT call can be made to fail on request.
#include "SessionFixture.h"

namespace {

// Chains two calls; the first failure is returned and ProMdlTypeGet is then never called.
ProError CurrentType(int* type) {
  ProMdl mdl = nullptr;
  if (ProError status = ProMdlCurrentGet(&mdl)) return status;
  return ProMdlTypeGet(mdl, type);
}

class FailureTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // A shown part lets ProMdlCurrentGet succeed unless a failure is armed.
    session().Show(sim::ModelBuilder::Part(u"p").Build());
  }
  std::vector<ProError> Calls(int n) {
    std::vector<ProError> answers;
    int type = 0;
    for (int i = 0; i < n; ++i) answers.push_back(CurrentType(&type));
    return answers;
  }
};

TEST_F(FailureTest, OnceFailsOnlyTheKthCallFromNow) {
  Calls(2);
  // After two calls, k = 2 fails only the second call from now; the count 6 = 2 + 4 includes the
  // failed call.
  session().Failures().FailOnce("ProMdlTypeGet", PRO_TK_GENERAL_ERROR, 2);
  EXPECT_EQ(Calls(4), (std::vector<ProError>{0, PRO_TK_GENERAL_ERROR, 0, 0}));
  EXPECT_EQ(session().Failures().CallCount("ProMdlTypeGet"), 6);
}

TEST_F(FailureTest, FromFailsEveryCallFromTheKthOnUntilDisarmed) {
  // Only the first of the three calls gets past ProMdlCurrentGet, so ProMdlTypeGet is reached
  // once.
  session().Failures().FailFrom("ProMdlCurrentGet", PRO_TK_E_NOT_FOUND, 2);
  EXPECT_EQ(Calls(3), (std::vector<ProError>{0, PRO_TK_E_NOT_FOUND, PRO_TK_E_NOT_FOUND}));
  EXPECT_EQ(session().Failures().CallCount("ProMdlTypeGet"), 1) << "a failed call does not reach the next one";
  session().Failures().Disarm("ProMdlCurrentGet");
  EXPECT_EQ(Calls(1), (std::vector<ProError>{0}));
}

TEST_F(FailureTest, ResetDisarmsEverything) {
  session().Failures().FailFrom("ProMdlCurrentGet", PRO_TK_GENERAL_ERROR);
  // Reset disarms every failure and restarts the counts, so the call after it is counted as the
  // first.
  sim::Session::Reset();
  ProMdl mdl = nullptr;
  EXPECT_EQ(ProMdlCurrentGet(&mdl), PRO_TK_E_NOT_FOUND) << "no model shown, but no failure armed either";
  EXPECT_EQ(sim::Session::Get().Failures().CallCount("ProMdlCurrentGet"), 1);
}

}  // namespace
