/*
 * Tests TRegion, a set of pixels stored as horizontal bands of rectangles, together with
 * TRegionBuilder and the handle functions that wrap regions. The helpers turn a region into its
 * rectangle list or into a 24 by 24 grid of Contains results. RegionFromPixels rebuilds a region
 * from such a grid, so comparing against it checks the banded form as well as the pixels covered.
 * Random regions come from a fixed-seed mt19937, so a failing round can be reproduced exactly.
 */
#include "platform/graphics/Region.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/graphics/RegionFunctions.h"
#include "tests/unit/graphics/RegionShapes.h"

using pipsnip::detail::InDisc;
using pipsnip::detail::InHeart;
using pipsnip::detail::ShapeRuns;

namespace {

// Copies the stored rectangles in order, so a test compares the exact band decomposition rather
// than only the area covered.
std::vector<TRect> RectsOf(const TRegion& region) {
  return {region.Rects().begin(), region.Rects().end()};
}

// Unions one rectangle at a time into an empty region; the expected lists show the result sorted
// by band and then by left edge, whatever order the parts came in.
TRegion UnionOf(const std::vector<TRect>& rects) {
  TRegion region;
  for (const TRect& r : rects) region.Union(r);
  return region;
}

// A small pixel grid used as the reference for the set operations.
constexpr int kGrid = 24;
using TPixels = std::vector<bool>;

// Samples Contains at every grid cell in row-major order (index y * kGrid + x); pixels outside
// 0..23 are never looked at.
TPixels PixelsOf(const TRegion& region) {
  TPixels pixels(kGrid * kGrid);
  for (int y = 0; y < kGrid; ++y)
    for (int x = 0; x < kGrid; ++x) pixels[y * kGrid + x] = region.Contains(x, y);
  return pixels;
}

// Adds one-pixel runs row by row and left to right, the only order the builder accepts, and relies
// on the builder joining touching runs and equal rows into the single banded form.
TRegion RegionFromPixels(const TPixels& pixels) {
  TRegionBuilder builder;
  for (int y = 0; y < kGrid; ++y)
    for (int x = 0; x < kGrid; ++x)
      if (pixels[y * kGrid + x]) builder.AddRun(y, x, x + 1);
  return builder.Finish();
}

// Produces 0 to 6 rectangles; a count of 0 leaves the region empty. The corners are sorted and the
// far edge gets +1, so each rectangle covers at least one pixel and stays inside the grid: l=7,
// r=3 gives Left 3, Right 8.
TRegion RandomRegion(std::mt19937& rng) {
  std::uniform_int_distribution<int> coord(0, kGrid - 1);
  std::uniform_int_distribution<int> count(0, 6);
  TRegion region;
  for (int n = count(rng); n > 0; --n) {
    int l = coord(rng), t = coord(rng), r = coord(rng), b = coord(rng);
    region.Union(TRegion(Rect(std::min(l, r), std::min(t, b), std::max(l, r) + 1,
                              std::max(t, b) + 1)));
  }
  return region;
}

}  // namespace

// Rectangles are ordered by band and then by left edge. Runs that touch inside a band merge.
// Stacked bands merge only when their runs are identical. In "overlap splits bands", {0,0,4,4} and
// {2,2,6,6} become three bands: y 0-2, 2-4 and 4-6.
TEST(Region, UnionKeepsBandedForm) {
  struct Case {
    const char* name;
    std::vector<TRect> parts;
    std::vector<TRect> expected;
  };
  const Case cases[] = {
      {"empty", {}, {}},
      {"empty rectangles add nothing", {{5, 5, 5, 9}, {1, 1, 4, 1}}, {}},
      {"side by side apart", {{10, 0, 20, 5}, {0, 0, 5, 5}}, {{0, 0, 5, 5}, {10, 0, 20, 5}}},
      {"side by side touching", {{0, 0, 5, 5}, {5, 0, 9, 5}}, {{0, 0, 9, 5}}},
      {"stacked touching, same runs", {{0, 5, 4, 8}, {0, 0, 4, 5}}, {{0, 0, 4, 8}}},
      {"stacked touching, other runs", {{0, 0, 4, 5}, {1, 5, 4, 8}}, {{0, 0, 4, 5}, {1, 5, 4, 8}}},
      {"contained", {{0, 0, 10, 10}, {2, 2, 4, 4}}, {{0, 0, 10, 10}}},
      {"overlap splits bands",
       {{0, 0, 4, 4}, {2, 2, 6, 6}},
       {{0, 0, 4, 2}, {0, 2, 6, 4}, {2, 4, 6, 6}}},
      {"cross",
       {{3, 0, 5, 8}, {0, 3, 8, 5}},
       {{3, 0, 5, 3}, {0, 3, 8, 5}, {3, 5, 5, 8}}},
      {"gap filled joins runs and bands",
       {{0, 0, 2, 4}, {4, 0, 6, 4}, {2, 0, 4, 4}},
       {{0, 0, 6, 4}}},
      {"negative coordinates", {{-5, -5, 0, 0}, {-5, 0, 0, 3}}, {{-5, -5, 0, 3}}},
  };
  for (const Case& c : cases) {
    const TRegion region = UnionOf(c.parts);
    EXPECT_EQ(RectsOf(region), c.expected) << c.name;
    // Also covers the case where only empty rectangles were added: no rectangles means IsEmpty.
    EXPECT_EQ(region.IsEmpty(), c.expected.empty()) << c.name;
  }
}

TEST(Region, BoxAndOffset) {
  TRegion region = UnionOf({{10, 10, 20, 12}, {0, 30, 5, 31}});
  // The box spans every rectangle: Left 0 and Bottom 31 come from the second rectangle, Top 10 and
  // Right 20 from the first.
  EXPECT_EQ(region.Box(), Rect(0, 10, 20, 31));
  region.Offset(-7, 100);
  EXPECT_EQ(region.Box(), Rect(-7, 110, 13, 131));
  EXPECT_EQ(RectsOf(region), (std::vector<TRect>{{3, 110, 13, 112}, {-7, 130, -2, 131}}));
  EXPECT_TRUE(region.Contains(-7, 130));
  // Right edges are exclusive, so x = -2 lies just past the moved rectangle {-7,130,-2,131}; the
  // old spot (0,30) no longer counts.
  EXPECT_FALSE(region.Contains(-2, 130));
  EXPECT_FALSE(region.Contains(0, 30));

  TRegion empty;
  empty.Offset(5, 5);
  // An empty region reports an all-zero box, even after Offset. So does a region made from a
  // zero-width rectangle.
  EXPECT_EQ(empty.Box(), TRect{});
  EXPECT_EQ(TRegion(Rect(4, 4, 4, 9)).Box(), TRect{});
}

TEST(Region, OffsetPastTheCoordinateLimitsCutsThere) {
  constexpr int kMax = INT_MAX, kMin = INT_MIN;
  struct Case {
    const char* what;
    std::vector<TRect> rects;
    int dx, dy;
    std::vector<TRect> expected;
  };
  // Edges that would pass INT_MAX or INT_MIN are cut at the limit instead of wrapping: kMax-5+10
  // ends at kMax. A rectangle moved wholly past the limit vanishes while the others move normally.
  // Two bands cut to the same run kMax-10..kMax merge into one rectangle spanning y 0-20.
  const Case cases[] = {
      {"cut at the right", {{kMax - 20, 0, kMax - 5, 10}}, 10, 0, {{kMax - 10, 0, kMax, 10}}},
      {"cut at the top", {{0, kMin + 5, 10, kMin + 20}}, 0, -10, {{0, kMin, 10, kMin + 10}}},
      {"moved wholly past the edge: gone", {{kMax - 20, 0, kMax - 15, 10}, {0, 20, 10, 30}}, 20, 0,
       {{20, 20, 30, 30}}},
      {"bands cut to the same runs become one", {{kMax - 20, 0, kMax - 5, 10}, {kMax - 20, 10, kMax - 3, 20}}, 10, 0,
       {{kMax - 10, 0, kMax, 20}}},
      {"up to the limit exactly", {{-5, -5, 5, 5}}, kMax - 5, kMin + 5, {{kMax - 10, kMin, kMax, kMin + 10}}},
  };
  for (const Case& c : cases) {
    TRegion region;
    for (const TRect& r : c.rects) region.Union(r);
    region.Offset(c.dx, c.dy);
    EXPECT_EQ(RectsOf(region), c.expected) << c.what;
  }
}

TEST(Region, EqualityIgnoresHowTheSetWasMade) {
  // The three pieces normalise to the single rectangle {0,0,8,6}, so equality holds even though
  // the two regions were built differently.
  const TRegion a = UnionOf({{0, 0, 4, 4}, {4, 0, 8, 4}, {0, 4, 8, 6}});
  const TRegion b(Rect(0, 0, 8, 6));
  EXPECT_EQ(a, b);
  TRegion c = b;
  c.Subtract(TRegion(Rect(3, 3, 4, 4)));
  EXPECT_FALSE(c == b);
  // Putting the removed pixel back must merge the split bands again, or c would differ from b.
  c.Union(Rect(3, 3, 4, 4));
  EXPECT_EQ(c, b);
}

// Every operation on random regions gives the pixel set a per-pixel reference gives, in the
// one banded form (the builder's output for the same pixels), and Contains agrees with it;
// also where one side is a rectangle covering the other (its box, or wider).
TEST(Region, SetOperationsMatchPixelReference) {
  // The fixed seed makes all 900 rounds repeatable.
  std::mt19937 rng(12345);
  // Builds a rectangle from the other region's box, sometimes (grow 1) one pixel wider to the left
  // and lower, clamped so the pixel reference still sees all of it.
  auto around = [&rng](const TRegion& r) {
    const int grow = static_cast<int>(rng() % 2);
    const TRect box = r.Box();
    // Inside the reference grid.
    return TRegion(Rect(std::max(box.Left - grow, 0), box.Top, box.Right, std::min(box.Bottom + grow, kGrid)));
  };
  for (int round = 0; round < 900; ++round) {
    TRegion a = RandomRegion(rng);
    TRegion b = RandomRegion(rng);
    // Round 0 of each three uses two random regions; round 1 makes b cover a, and round 2 makes a
    // cover b.
    if (round % 3 == 1) b = around(a);
    if (round % 3 == 2) a = around(b);
    const TPixels pa = PixelsOf(a);
    const TPixels pb = PixelsOf(b);
    struct Op {
      const char* name;
      void (TRegion::*apply)(const TRegion&);
      bool (*keep)(bool, bool);
    };
    const Op ops[] = {
        {"union", &TRegion::Union, [](bool x, bool y) { return x || y; }},
        {"intersect", &TRegion::Intersect, [](bool x, bool y) { return x && y; }},
        {"subtract", &TRegion::Subtract, [](bool x, bool y) { return x && !y; }},
        {"xor", &TRegion::Xor, [](bool x, bool y) { return x != y; }},
    };
    for (const Op& op : ops) {
      // Each operation starts from a fresh copy of a and is applied in place through the member
      // pointer.
      TRegion result = a;
      (result.*op.apply)(b);
      TPixels expected(kGrid * kGrid);
      for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = op.keep(pa[i], pb[i]);
      ASSERT_EQ(PixelsOf(result), expected) << op.name << " round " << round;
      // The pixel check alone would accept any decomposition; comparing with the builder's output
      // also requires the one canonical form.
      ASSERT_EQ(result, RegionFromPixels(expected)) << op.name << " round " << round;
    }
  }
}

// The argument is the receiver itself. Union and Intersect leave it unchanged, and Xor and
// Subtract empty it. r is reset before Subtract because Xor has already emptied it.
TEST(Region, OperationsWithItself) {
  const TRegion shape = UnionOf({{0, 0, 4, 4}, {6, 2, 9, 8}});
  TRegion r = shape;
  r.Union(r);
  EXPECT_EQ(r, shape);
  r.Intersect(r);
  EXPECT_EQ(r, shape);
  r.Xor(r);
  EXPECT_TRUE(r.IsEmpty());
  r = shape;
  r.Subtract(r);
  EXPECT_TRUE(r.IsEmpty());
}

TEST(RegionBuilder, ShapesEqualTheSlowUnionOfTheirRuns) {
  struct Shape {
    const char* name;
    bool (*inside)(int, int, int);
  };
  // The runs are fed to the builder in the order ShapeRuns returns them, and the result must equal
  // the slow rectangle-by-rectangle union.
  for (const Shape& shape : {Shape{"disc", InDisc}, Shape{"heart", InHeart}}) {
    const std::vector<TRect> runs = ShapeRuns(120, shape.inside);
    TRegionBuilder builder;
    for (const TRect& run : runs) builder.AddRun(run.Top, run.Left, run.Right);
    const TRegion built = builder.Finish();
    EXPECT_EQ(built, UnionOf(runs)) << shape.name;
    for (const TRect& run : runs) {
      EXPECT_TRUE(built.Contains(run.Left, run.Top)) << shape.name;
      EXPECT_TRUE(built.Contains(run.Right - 1, run.Top)) << shape.name;
      // The first and last pixel of each run are inside and the pixel at Right is outside, so no
      // run was widened or cut.
      EXPECT_FALSE(built.Contains(run.Right, run.Top)) << shape.name;
    }
  }
}

TEST(RegionBuilder, JoinsRunsAndEqualRows) {
  TRegionBuilder builder;
  // In each row, 0-3, 3-5 and 4-7 join into 0-7, and 10-12 stays separate. Rows 2 to 5 are
  // identical, so they form the bands y 2-6.
  for (int y = 2; y < 6; ++y) {
    builder.AddRun(y, 0, 3);
    builder.AddRun(y, 3, 5);  // touching: one run
    builder.AddRun(y, 4, 7);  // overlapping: still one run
    builder.AddRun(y, 9, 9);  // empty: ignored
    builder.AddRun(y, 10, 12);
  }
  builder.AddRun(7, 0, 7);  // a gap row in between keeps bands apart
  const TRegion region = builder.Finish();
  EXPECT_EQ(RectsOf(region),
            (std::vector<TRect>{{0, 2, 7, 6}, {10, 2, 12, 6}, {0, 7, 7, 8}}));
  EXPECT_EQ(region.Box(), Rect(0, 2, 12, 8));
  // Finish hands back the region and resets the builder, so a second call returns an empty region.
  EXPECT_TRUE(builder.Finish().IsEmpty());  // the builder starts over
}

// Rows must not go back, and within a row a run may not start left of the previous one; both cases
// throw EInvalidOperation.
TEST(RegionBuilder, RefusesRunsOutOfOrder) {
  TRegionBuilder rows;
  rows.AddRun(5, 0, 3);
  EXPECT_THROW(rows.AddRun(4, 0, 3), EInvalidOperation);
  TRegionBuilder runs;
  runs.AddRun(5, 10, 13);
  EXPECT_THROW(runs.AddRun(5, 2, 4), EInvalidOperation);
  // What was added before the refusal is kept.
  EXPECT_EQ(runs.Finish(), TRegion(Rect(10, 5, 13, 6)));
}

// Region kinds are NULLREGION for empty, SIMPLEREGION for one rectangle and COMPLEXREGION for
// more. The disjoint union of a and b is two rectangles, their intersection is empty, and RGN_COPY
// needs no second source.
TEST(RegionHandles, CombineReportsKindAndAllowsAliasing) {
  std::unique_ptr<TRegion> ownA = CreateRectRgn(10, 10, 0, 0);  // corners put in order
  std::unique_ptr<TRegion> ownB = CreateRectRgn(20, 0, 30, 10);
  std::unique_ptr<TRegion> ownDst = CreateRectRgn(0, 0, 0, 0);
  HRGN a = ownA.get(), b = ownB.get(), dst = ownDst.get();
  TRect box;
  EXPECT_EQ(GetRgnBox(a, &box), SIMPLEREGION);
  EXPECT_EQ(box, Rect(0, 0, 10, 10));
  EXPECT_EQ(GetRgnBox(dst, &box), NULLREGION);

  EXPECT_EQ(CombineRgn(dst, a, b, RGN_OR), COMPLEXREGION);
  EXPECT_EQ(CombineRgn(dst, a, b, RGN_AND), NULLREGION);
  EXPECT_EQ(CombineRgn(dst, a, nullptr, RGN_COPY), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(dst, a));
  // dst as the second operand: the union still sees b as it was.
  EXPECT_EQ(CombineRgn(b, a, b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(b, 25, 5));
  EXPECT_TRUE(PtInRegion(b, 5, 5));
  // Removing a from a∪b leaves exactly b's original rectangle, so the region is simple again.
  EXPECT_EQ(CombineRgn(b, b, a, RGN_DIFF), SIMPLEREGION);
  EXPECT_EQ(GetRgnBox(b, &box), SIMPLEREGION);
  EXPECT_EQ(box, Rect(20, 0, 30, 10));

  // Moving b by (-20,5) puts its top at y 5, so (0,4) falls just outside.
  EXPECT_EQ(OffsetRgn(b, -20, 5), SIMPLEREGION);
  EXPECT_TRUE(PtInRegion(b, 0, 5));
  EXPECT_FALSE(PtInRegion(b, 0, 4));
  // A zero-width rectangle makes the region empty, and its box becomes all zero.
  EXPECT_TRUE(SetRectRgn(b, 3, 3, 3, 8));
  EXPECT_EQ(GetRgnBox(b, &box), NULLREGION);
  EXPECT_EQ(box, TRect{});

  // Bad handles and modes leave dst alone.
  EXPECT_EQ(CombineRgn(dst, a, b, 99), RGN_ERROR);
  EXPECT_EQ(CombineRgn(dst, a, nullptr, RGN_OR), RGN_ERROR);
  EXPECT_EQ(CombineRgn(nullptr, a, b, RGN_OR), RGN_ERROR);
  EXPECT_TRUE(EqualRgn(dst, a));
  EXPECT_EQ(OffsetRgn(nullptr, 1, 1), RGN_ERROR);
  EXPECT_FALSE(DeleteObject(nullptr));

  // DeleteObject takes the region's ownership and returns true; for a null handle it returns
  // false.
  EXPECT_TRUE(DeleteObject(std::move(ownA)));
  EXPECT_TRUE(DeleteObject(std::move(ownB)));
  EXPECT_TRUE(DeleteObject(std::move(ownDst)));
}
