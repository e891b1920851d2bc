/*
 * Checks Orv_gcvt, which formats a double with a given count of significant digits, and
 * OrvGetLocaleDecimal, which reports the decimal separator of the locale set through
 * platform::SetUserLocale.
 */
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "platform/UserLocale.h"

namespace {

TEST(NumberFormat, GcvtGivesFifteenSignificantDigitsWithAPoint) {
  struct Case {
    double value;
    const char* text;
  };
  // Trailing zeros are dropped, very large and small values switch to exponent form,
  // 7850.000000000001 rounds to 7850 at 15 digits, and 1/3 shows fifteen 3s.
  const Case cases[] = {
      {2.0, "2"},
      {std::ldexp(1.0, -100), "7.88860905221012e-31"},
      {0.1, "0.1"},
      {-3.5, "-3.5"},
      {210000.0, "210000"},
      {1e21, "1e+21"},
      {7850.000000000001, "7850"},
      {1.0 / 3.0, "0.333333333333333"},
  };
  for (const Case& c : cases) {
    // Room for the longest case, a 20-character exponent form.
    char buffer[24];
    EXPECT_STREQ(Orv_gcvt(c.value, 15, buffer), c.text);
  }
}

TEST(NumberFormat, DecimalSeparatorOfTheUserLocale) {
  EXPECT_STREQ(OrvGetLocaleDecimal(), ".");
  platform::SetUserLocale("de_DE");
  EXPECT_STREQ(OrvGetLocaleDecimal(), ",");
  // gcvt keeps the point whatever the locale.
  char buffer[24];
  EXPECT_STREQ(Orv_gcvt(0.5, 15, buffer), "0.5");
  // Set back to en_US so later tests see the point again.
  platform::SetUserLocale("en_US");
}

}  // namespace
