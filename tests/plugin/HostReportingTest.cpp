// Message keys become the host's texts; progress follows the parts done and
// goes out at most every two seconds unless a phase or the transfer completes.
#include "platform/Clock.h"
#include "PlugInFixture.h"

namespace {

using simhost::EventRecord;

// Reports go to a fake host after Initialize; a manual clock lets tests step time across the
// two-second throttle.
class HostReportingTest : public PlugInTest {
 protected:
  void SetUp() override {
    PlugInTest::SetUp();
    ASSERT_EQ(Initialize(), S_OK);
    ClearEvents();
    // Starting far from 0 means the first ordinary event after StartThrottle is already more than
    // two seconds past the forced one.
    platform::UseManualClock(100000);
  }
  void TearDown() override {
    // Restores the real clock so later tests do not run on manual time.
    platform::UseRealClock();
    PlugInTest::TearDown();
  }
  // A forced event, after which the throttle counts from clock time 0.
  void StartThrottle() {
    plugIn->ReportProgress(100);
    ClearEvents();
  }
};

// Total is 90 percent of base plus phase divided by parts, truncated: 4 parts, base 50, phase 40
// gives 0.9 × 60 = 54; 3 parts at 99 gives 29.7, kept as 29.
TEST_F(HostReportingTest, TotalIsNinetyPercentOfPartsAndPhase) {
  struct Case {
    unsigned parts, base, phase, total;
  };
  const Case cases[] = {
      {1, 0, 50, 45}, {1, 0, 100, 90}, {4, 50, 40, 54}, {0, 0, 50, 45}, {3, 0, 99, 29},
  };
  for (const Case& c : cases) {
    plugIn->SetPartsTotal(c.parts);
    plugIn->SetBasePercent(c.base);
    StartThrottle();
    plugIn->ReportProgress(c.phase);
    ASSERT_EQ(host.Events().size(), 1u) << c.parts << "/" << c.base << "/" << c.phase;
    EXPECT_EQ(host.Events()[0].total, c.total) << c.parts << "/" << c.base << "/" << c.phase;
    EXPECT_EQ(host.Events()[0].phase, c.phase);
  }
  // The last case left 3 parts; setting 0 and reporting turns it into 1.
  EXPECT_EQ(plugIn->GetPartsTotal(), 3u);
  plugIn->SetPartsTotal(0);
  plugIn->ReportProgress(100);
  EXPECT_EQ(plugIn->GetPartsTotal(), 1u) << "a total of 0 parts becomes 1 and stays";
}

TEST_F(HostReportingTest, OrdinaryEventsWaitTwoSeconds) {
  plugIn->SetPartsTotal(1);
  StartThrottle();
  plugIn->ReportProgress(50);  // clock 100000: long after the forced event
  plugIn->ReportProgress(60);  // within two seconds: dropped
  platform::AdvanceClock(1999);
  plugIn->ReportProgress(70);  // still within
  platform::AdvanceClock(1);
  plugIn->ReportProgress(80);  // two seconds after the last one sent
  plugIn->ReportProgress(100);  // a completed phase is never held back
  EXPECT_EQ(Events(), (std::vector<std::string>{"progress 45 50", "progress 72 80", "progress 90 100"}));
}

// At clock 1500, the event for 10 falls within two seconds of time 0 and is dropped; at 2000, the
// event for 20 goes out with total 18.
TEST_F(HostReportingTest, AForcedEventRestartsTheThrottleFromClockZero) {
  platform::UseManualClock(1500);
  plugIn->SetPartsTotal(1);
  StartThrottle();
  plugIn->ReportProgress(10);
  platform::AdvanceClock(500);
  plugIn->ReportProgress(20);
  EXPECT_EQ(Events(), (std::vector<std::string>{"progress 18 20"}));
}

// With base 100 every event goes out at once even at the same clock time: 0.9 × 105 truncates to
// 94, and 0.9 × 110 is 99.
TEST_F(HostReportingTest, AllPartsDoneSendsEveryEventAtOnce) {
  plugIn->SetPartsTotal(2);
  plugIn->SetBasePercent(100);
  plugIn->ReportProgress(10);
  plugIn->ReportProgress(20);
  EXPECT_EQ(Events(), (std::vector<std::string>{"progress 94 10", "progress 99 20"}));
}

TEST_F(HostReportingTest, ProgressCarriesThePhaseText) {
  // The phase message becomes the progress event's text.
  plugIn->SetPhaseMessage(SysAllocString(u"Reading bracket"));
  plugIn->ReportProgress(100);
  ASSERT_EQ(host.Events().size(), 1u);
  EXPECT_EQ(host.Events()[0].text, u"Reading bracket");
}

TEST_F(HostReportingTest, ErrorsAndWarningsCarryTheKeysTexts) {
  // The error appears by its key; each warning carries the key's looked-up text, prefixed with the
  // part name and ": " when a name is given.
  plugIn->ReportError(u"PI_ERR_REGEN");
  plugIn->ReportWarning(u"", u"Pro_MSG_Warn_RegenUnattached");
  plugIn->ReportWarning(u"bolt", u"PI_WARN_SKIP_PART");
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          "error PI_ERR_REGEN",
                          "warning " + platform::ToUtf8(Text(u"Pro_MSG_Warn_RegenUnattached")),
                          "warning bolt: " + platform::ToUtf8(Text(u"PI_WARN_SKIP_PART")),
                      }));
}

// With no host model before Initialize, or no connection after SetHostConnection(nullptr), no
// event appears, not even for a completed phase.
TEST_F(PlugInTest, NothingIsReportedWithoutAHostModelOrConnection) {
  plugIn->ReportError(u"PI_ERR_REGEN");
  plugIn->ReportWarning(u"p", u"PI_WARN_SKIP_PART");
  EXPECT_TRUE(Events().empty()) << "no host model before Initialize";

  ASSERT_EQ(Initialize(), S_OK);
  plugIn->SetHostConnection(nullptr);
  ClearEvents();
  plugIn->ReportError(u"PI_ERR_REGEN");
  plugIn->ReportProgress(100);
  EXPECT_TRUE(Events().empty());
}

}  // namespace
