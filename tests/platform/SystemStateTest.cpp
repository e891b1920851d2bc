// The small stand-ins whose state tests set and read: clock, time, OS
// version, message boxes, runtime start counts.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/ComRuntime.h"
#include "platform/LocalTime.h"
#include "platform/MessageBox.h"
#include "platform/OsVersion.h"

namespace {

TEST(Clock, ManualClockAdvancesWithSleepInsteadOfWaiting) {
  // The manual clock starts at 1000 ms and Sleep advances it instead of waiting; slept holds the
  // running total so that only this test's sleeps are measured.
  platform::UseManualClock(1000);
  const auto slept = platform::SleptMilliseconds();
  EXPECT_EQ(GetTickCount64(), 1000u);
  for (int i = 0; i < 400; ++i) Sleep(150);  // a minute's poll, at once
  // 400 sleeps of 150 ms add 60000 ms to the starting 1000.
  EXPECT_EQ(platform::ClockMilliseconds(), 61000u);
  EXPECT_EQ(platform::SleptMilliseconds() - slept, 60000u);
  platform::AdvanceClock(1999);
  EXPECT_EQ(GetTickCount64(), 62999u);
  // Back on the real clock, Sleep truly waits, so at least 20 ms pass.
  platform::UseRealClock();
  const auto a = GetTickCount64();
  Sleep(20);
  EXPECT_GE(GetTickCount64() - a, 20u);
}

TEST(LocalTime, CanBeFixed) {
  // Until it is reset with nullopt, GetLocalTime returns these fixed fields.
  platform::OverrideLocalTime(SYSTEMTIME{2017, 7, 1, 3, 9, 5, 0, 0});
  SYSTEMTIME t{};
  GetLocalTime(&t);
  EXPECT_EQ(t.wYear, 2017);
  EXPECT_EQ(t.wMonth, 7);
  EXPECT_EQ(t.wDay, 3);
  EXPECT_EQ(t.wHour, 9);
  platform::OverrideLocalTime(std::nullopt);
  GetLocalTime(&t);
  // After the reset, the real local time is read again.
  EXPECT_GE(t.wYear, 2024);
}

TEST(OsVersion, ReportsTheSetVersion) {
  OSVERSIONINFOW info{};
  EXPECT_FALSE(GetVersionExW(&info));  // the record's size must be set
  info.dwOSVersionInfoSize = sizeof info;
  platform::SetOsVersion(6, 3);
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(info.dwMajorVersion, 6u);
  EXPECT_EQ(info.dwMinorVersion, 3u);
  // Another version is set before the test leaves, so later tests do not see 6.3.
  platform::SetOsVersion(6, 1, 7601);
}

TEST(MessageBox, RecordsEachBoxAndAnswersThePresetButton) {
  platform::ClearRecordedMessageBoxes();
  // The answer here is IDOK, and every call is recorded along with its text, caption and type.
  EXPECT_EQ(MessageBoxW(nullptr, u"running", u"Title", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL), IDOK);
  platform::SetMessageBoxAnswer(IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, nullptr, u"Q", MB_YESNO), IDNO);
  platform::SetMessageBoxAnswer(IDOK);
  const auto boxes = platform::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, u"running");
  EXPECT_EQ(boxes[0].caption, u"Title");
  // The recorded type keeps the icon and modality bits; MB_OK is zero and adds nothing.
  EXPECT_EQ(boxes[0].type, MB_ICONINFORMATION | MB_TASKMODAL);
  // A null text is recorded as empty.
  EXPECT_EQ(boxes[1].text, u"");
  platform::ClearRecordedMessageBoxes();
}

TEST(ComRuntime, StartsAreCounted) {
  const int before = platform::ComRuntimeInitCount();
  // The first start returns S_OK only when no start is active, and later starts return S_FALSE.
  // Three stops after two starts leave the count one below where it began, never below 0.
  EXPECT_EQ(OrvCoInitialize(nullptr), before == 0 ? S_OK : S_FALSE);
  EXPECT_EQ(OrvCoInitialize(nullptr), S_FALSE);
  OrvCoUninitialize();
  OrvCoUninitialize();
  OrvCoUninitialize();  // one too many is ignored
  EXPECT_EQ(platform::ComRuntimeInitCount(), before > 0 ? before - 1 : 0);
}

}  // namespace
