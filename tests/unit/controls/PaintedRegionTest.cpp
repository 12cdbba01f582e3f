// The painted region of a 24-bit picture, against a pixel-by-pixel reading of the same rows.
#include "controls/PaintedRegion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pipsnip::detail::PaintedRegion;

// Every pixel inside area (cut to the bitmap) whose colour is not key.
std::vector<TPoint> PaintedPixels(const TBitmap& b, const TRect& area, TColor key) {
  std::vector<TPoint> out;
  for (int y = std::max(area.Top, 0); y < std::min(area.Bottom, b.Height()); ++y)
    for (int x = std::max(area.Left, 0); x < std::min(area.Right, b.Width()); ++x)
      if (b.GetPixel(x, y) != key) out.push_back(TPoint{x, y});
  return out;
}

std::vector<TPoint> RegionPixels(const TRegion& r) {
  std::vector<TPoint> out;
  for (const TRect& rect : r.Rects())
    for (int y = rect.Top; y < rect.Bottom; ++y)
      for (int x = rect.Left; x < rect.Right; ++x) out.push_back(TPoint{x, y});
  std::sort(out.begin(), out.end(), [](TPoint a, TPoint b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });
  return out;
}

// Widths whose rows end on and off a word, pixels that differ from the key in one channel
// only (the neighbour's bytes must not count), runs that touch either edge, and areas cut
// on each side.
TEST(PaintedRegion, MatchesThePixelsThatDifferFromTheKey) {
  const TColor key = RGB(10, 200, 30);
  const TColor nearKeys[] = {RGB(11, 200, 30), RGB(10, 201, 30), RGB(10, 200, 31), RGB(0, 0, 0)};
  unsigned seed = 7;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int width : {1, 2, 3, 4, 5, 17, 64, 67}) {
    TBitmap b(width, 6, pf24bit);
    // Stretches of one kind, from one pixel to longer than several at once.
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < width;) {
        const bool keyed = next() % 2 != 0;
        for (int n = 1 + static_cast<int>(next() % (y < 3 ? 2 : 13)); n > 0 && x < width; --n, ++x)
          b.SetPixel(x, y, keyed ? key : nearKeys[next() % 4]);
      }
    }
    for (const TRect& area : {Rect(0, 0, width, 6), Rect(-3, -1, width + 4, 9), Rect(1, 2, width - 1, 5)}) {
      SCOPED_TRACE(testing::Message() << "width " << width << " area " << area.Left << "," << area.Top);
      EXPECT_EQ(RegionPixels(PaintedRegion(b, area, key)), PaintedPixels(b, area, key));
    }
    // A system colour matches no pixel.
    EXPECT_EQ(RegionPixels(PaintedRegion(b, Rect(0, 0, width, 6), clBtnFace)).size(),
              static_cast<std::size_t>(width) * 6);
  }
}

}  // namespace
