/*
 * Checks that OffsetRect clamps each edge to the int range instead of overflowing. A rectangle
 * moved wholly past a limit ends flat on it. PrintTo lets failed comparisons print the rectangle's
 * four edges.
 */
#include "platform/base/Types.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

void PrintTo(const TRect& r, std::ostream* os) { *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")"; }

TEST(Rect, OffsetStopsAtTheIntegerLimits) {
  constexpr int kMax = INT_MAX, kMin = INT_MIN;
  struct Case {
    const char* what;
    TRect rect;
    int dx, dy;
    TRect expected;
  };
  // In the largest step, Left kMin + kMax = -1 and Bottom kMax + kMin = -1, while Top kMin + kMin
  // clamps to kMin and Right kMax + kMax clamps to kMax.
  const Case cases[] = {
      {"inside the range", {1, 2, 3, 4}, -5, 7, {-4, 9, -2, 11}},
      {"right edge held at the maximum", {kMax - 20, 0, kMax - 5, 10}, 10, 0, {kMax - 10, 0, kMax, 10}},
      {"top edge held at the minimum", {0, kMin + 5, 10, kMin + 20}, 0, -10, {0, kMin, 10, kMin + 10}},
      {"moved wholly past: flat at the limit", {kMax - 20, kMax - 20, kMax - 15, kMax - 15}, 30, 30,
       {kMax, kMax, kMax, kMax}},
      {"largest step both ways", {kMin, kMin, kMax, kMax}, kMax, kMin, {-1, kMin, kMax, -1}},
      {"up to the limit exactly", {-5, -5, 5, 5}, kMax - 5, kMin + 5, {kMax - 10, kMin, kMax, kMin + 10}},
  };
  for (const Case& c : cases) EXPECT_EQ(OffsetRect(c.rect, c.dx, c.dy), c.expected) << c.what;
}
