#include "app/Entrance.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pipsnip::detail;

TEST(Entrance, SideByMinute) {
  const std::pair<int, TEntrySide> cases[] = {
      {0, esTop},     {7, esTop},   {8, esRight}, {22, esRight}, {23, esBottom},
      {37, esBottom}, {38, esLeft}, {52, esLeft}, {53, esTop},   {59, esTop},
  };
  for (auto [minute, side] : cases) EXPECT_EQ(EntrySideOfMinute(minute), side) << "minute " << minute;
}

TEST(Entrance, ProvisionalAndStartPositions) {
  const TSize screen{1024, 768};
  EXPECT_EQ(ProvisionalPosition(esLeft, screen), (TPoint{-620, 84}));
  EXPECT_EQ(ProvisionalPosition(esRight, screen), (TPoint{1644, 84}));
  EXPECT_EQ(ProvisionalPosition(esTop, screen), (TPoint{212, -620}));
  EXPECT_EQ(ProvisionalPosition(esBottom, screen), (TPoint{212, 1388}));
  // Halvings round toward zero, also when negative.
  EXPECT_EQ(ProvisionalPosition(esLeft, TSize{400, 399}), (TPoint{-620, -100}));

  const TSize window{606, 627};  // a 600 by 600 client area in a tool window's frame
  EXPECT_EQ(StartPosition(esLeft, window, screen), (TPoint{-626, 70}));
  EXPECT_EQ(StartPosition(esTop, window, screen), (TPoint{209, -647}));
  // Right and bottom add 620 to the window's own size: beyond the edge of a small screen...
  EXPECT_EQ(StartPosition(esRight, window, screen), (TPoint{1226, 70}));
  EXPECT_EQ(StartPosition(esBottom, window, screen), (TPoint{209, 1247}));
  // ...but inside a 1920-wide one.
  EXPECT_EQ(StartPosition(esRight, window, TSize{1920, 1080}), (TPoint{1226, 226}));
}

namespace {
// Ticks until the finishing one; the positions after each step.
std::vector<TPoint> Slide(TEntrySide side, TSize window, TSize screen) {
  TPoint pos = StartPosition(side, window, screen);
  std::vector<TPoint> steps{pos};
  while (StepTowardCentre(side, pos, window, screen)) steps.push_back(pos);
  return steps;
}
}  // namespace

TEST(Entrance, StepsToTheCentreLineAndFinishesOnTheNextTick) {
  // 620 wide from the left on a 1024-wide screen: -640, 27 steps to 224 (22 past cx = 202).
  std::vector<TPoint> left = Slide(esLeft, {620, 620}, {1024, 768});
  ASSERT_EQ(left.size(), 28u);  // the start and 27 steps; the 28th tick finishes
  EXPECT_EQ(left.front().X, -640);
  EXPECT_EQ(left.back().X, 224);
  for (const TPoint& p : left) EXPECT_EQ(p.Y, 74);

  // From the right inside a 1920 screen: 1226 slides left to 642 (cx 657), never short of it.
  std::vector<TPoint> right = Slide(esRight, {606, 627}, {1920, 1080});
  EXPECT_EQ(right.front().X, 1226);
  EXPECT_EQ(right.back().X, 1226 - 32 * 18);
  EXPECT_LE(right.back().X, 657);
  EXPECT_GT(right.back().X, 657 - 32);

  // Top and bottom move Top only.
  std::vector<TPoint> top = Slide(esTop, {606, 627}, {1024, 768});
  EXPECT_GE(top.back().Y, 70);
  EXPECT_LT(top.back().Y, 70 + 32);
  std::vector<TPoint> bottom = Slide(esBottom, {606, 627}, {1024, 768});
  EXPECT_LE(bottom.back().Y, 70);
  EXPECT_GT(bottom.back().Y, 70 - 32);
  EXPECT_EQ(bottom.back().X, 209);
}

TEST(Entrance, EdgeScreens) {
  // A right start already at or before the centre (screen >= 3 Wf + 1240) finishes at once.
  const TSize window{606, 627};
  EXPECT_EQ(Slide(esRight, window, {3 * 606 + 1240, 768}).size(), 1u);
  EXPECT_EQ(Slide(esBottom, window, {1024, 3 * 627 + 1240}).size(), 1u);
  EXPECT_GT(Slide(esRight, window, {3 * 606 + 1239, 768}).size(), 1u);
  // A screen smaller than the window: the centre line is negative; left still steps at least once.
  std::vector<TPoint> small = Slide(esLeft, window, {320, 240});
  EXPECT_EQ(small.size(), 17u);
  EXPECT_GE(small.back().X, (320 - 606) / 2);
}
