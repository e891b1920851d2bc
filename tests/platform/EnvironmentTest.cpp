/*
 * Checks the environment functions against the Windows return rules. GetEnvironmentVariableW
 * returns copy counts or required sizes. SetEnvironmentVariableW and _wputenv_s changes must show
 * in std::getenv and platform::GetEnv. ExpandEnvironmentStringsW expands only references to set
 * variables. Each ScopedEnv sets a variable, or with std::nullopt makes sure it is unset, before
 * the checks.
 */
#include "platform/Environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/LastError.h"

namespace {

using platform::ScopedEnv;

TEST(Environment, GetFollowsTheSystemSizeRules) {
  ScopedEnv var(u"QX_TEST_VALUE", u"C:\\P\\v182");
  ScopedEnv empty(u"QX_TEST_EMPTY", u"");
  ScopedEnv gone(u"QX_TEST_UNSET", std::nullopt);
  WCHAR buffer[32];
  // Nine characters copied; the return leaves out the terminator.
  EXPECT_EQ(GetEnvironmentVariableW(u"QX_TEST_VALUE", buffer, 32), 9u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\P\\v182");
  EXPECT_EQ(GetEnvironmentVariableW(u"QX_TEST_VALUE", buffer, 9), 10u);  // needs 10 with the terminator
  // An empty value also returns 0 but writes the terminator; only the last error tells it apart
  // from an unset one.
  EXPECT_EQ(GetEnvironmentVariableW(u"QX_TEST_EMPTY", buffer, 32), 0u);
  EXPECT_EQ(buffer[0], u'\0');
  // Cleared first so the error checked comes from this call.
  SetLastError(0);
  EXPECT_EQ(GetEnvironmentVariableW(u"QX_TEST_UNSET", buffer, 32), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
}

TEST(Environment, SetIsSeenByTheRuntimeLibraryToo) {
  ScopedEnv restore(u"QX_TEST_SET", std::nullopt);
  EXPECT_TRUE(SetEnvironmentVariableW(u"QX_TEST_SET", u"\u00fcber"));
  // The runtime library's copy holds the value in UTF-8.
  EXPECT_STREQ(std::getenv("QX_TEST_SET"), "\xC3\xBC" "ber");
  EXPECT_EQ(_wputenv_s(u"QX_TEST_SET", u"two"), 0);
  EXPECT_EQ(platform::GetEnv(u"QX_TEST_SET"), u"two");
  // A null value removes the variable.
  EXPECT_TRUE(SetEnvironmentVariableW(u"QX_TEST_SET", nullptr));
  EXPECT_EQ(std::getenv("QX_TEST_SET"), nullptr);
  // A name containing '=' is refused.
  EXPECT_FALSE(SetEnvironmentVariableW(u"A=B", u"x"));
}

TEST(Environment, ExpandsKnownReferencesAndKeepsTheRest) {
  ScopedEnv root(u"QX_ROOT", u"C:\\P");
  ScopedEnv sys(u"QX_SYS", u"winx64");
  ScopedEnv unset(u"QX_NOT_SET", std::nullopt);
  struct Case {
    std::u16string in, out;
  };
  // A reference to an unset variable is kept with its percent signs, and a lone % stays as text.
  // In the fourth case, the first two percent signs enclose an unset name and are kept, and the
  // last two enclose QX_ROOT, which is expanded.
  const Case cases[] = {
      {u"%QX_ROOT%\\zunit\\Bin\\%QX_SYS%\\", u"C:\\P\\zunit\\Bin\\winx64\\"},
      {u"%QX_NOT_SET%\\x", u"%QX_NOT_SET%\\x"},
      {u"100% sure", u"100% sure"},
      {u"%QX_NOT_SET%QX_ROOT%", u"%QX_NOT_SETC:\\P"},
      {u"%%", u"%%"},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ExpandEnvironment(c.in), c.out) << std::string(c.in.begin(), c.in.end());

  WCHAR small[4];
  // Too small, so the return is the count needed.
  const DWORD needed = ExpandEnvironmentStringsW(u"%QX_ROOT%\\a", small, 4);
  EXPECT_EQ(needed, 7u);  // "C:\P\a" and the terminator
  WCHAR big[16];
  // With enough room, the same count comes back, terminator included, unlike
  // GetEnvironmentVariableW.
  EXPECT_EQ(ExpandEnvironmentStringsW(u"%QX_ROOT%\\a", big, 16), 7u);
  EXPECT_EQ(std::u16string(big), u"C:\\P\\a");
}

}  // namespace
