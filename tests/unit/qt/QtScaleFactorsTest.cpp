// Qt's scale settings cut down to whole factors before Qt reads them.
#include <gtest/gtest.h>

#include "platform/backend/qt/QtScaleFactors.h"

using namespace pipsnip::detail;

// Factors are cut down toward a whole number and raised to 1 if smaller. Empty, non-numeric,
// trailing-text, negative and infinite values give no result.
TEST(QtScaleFactors, EachFactorIsCutDownToAWholeOneOfAtLeastOne) {
  const std::pair<const char*, std::optional<std::string>> factors[] = {
      {"2", "2"}, {"1.5", "1"}, {"2.75", "2"}, {"3", "3"}, {"0.5", "1"}, {"1", "1"},
      {"", std::nullopt}, {"big", std::nullopt}, {"2x", std::nullopt}, {"-2", std::nullopt}, {"inf", std::nullopt}};
  for (const auto& [value, whole] : factors) EXPECT_EQ(WholeScaleFactor(value), whole) << value;

  // Screen names and separators are kept; each numeric value is cut down, and a value that does
  // not parse ("wide") stays as written.
  EXPECT_EQ(WholeScreenScaleFactors("2;1.5"), "2;1");
  EXPECT_EQ(WholeScreenScaleFactors("DP-1=2.5;HDMI-1=1.25;"), "DP-1=2;HDMI-1=1;");
  EXPECT_EQ(WholeScreenScaleFactors("eDP-1=wide;1.9"), "eDP-1=wide;1");

  EXPECT_EQ(WholeDevicePixelRatio(1.0), 1);
  // A ratio just under a whole number rounds up to it, while 2.5 drops to 2 and anything below 1
  // becomes 1.
  EXPECT_EQ(WholeDevicePixelRatio(1.9999999), 2);
  EXPECT_EQ(WholeDevicePixelRatio(2.5), 2);
  EXPECT_EQ(WholeDevicePixelRatio(0.75), 1);
}
