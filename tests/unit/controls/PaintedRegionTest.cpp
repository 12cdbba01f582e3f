// The painted region of a 24-bit picture, against a pixel-by-pixel reading of the same rows.
#include "controls/PaintedRegion.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"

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

// The plain scan, one pixel at a time: a run starts at a painted pixel after a key one and
// ends at the next key pixel or the row's end.
TRegion ReferenceRegion(const TBitmap& b, TColor key) {
  TRegionBuilder runs;
  for (int y = 0; y < b.Height(); ++y) {
    int start = -1;
    for (int x = 0; x <= b.Width(); ++x) {
      const bool painted = x < b.Width() && b.GetPixel(x, y) != key;
      if (painted && start < 0) start = x;
      if (!painted && start >= 0) {
        runs.AddRun(y, start, x);
        start = -1;
      }
    }
  }
  return runs.Finish();
}

// The suit masks as the shaped window paints them (stretched over the key) at the window's
// size and at odd ones, and shapes made to sit at the edges of the scan's blocks.
TEST(PaintedRegion, GivesTheSameRectanglesAsAPlainScan) {
  const TColor key = clFuchsia;
  struct TCase {
    std::string Name;
    int Width, Height;
    std::function<void(TBitmap&)> Draw;
  };
  std::vector<TCase> cases;
  for (const char* suit : {"heart", "clover", "spade"}) {
    auto mask = std::make_shared<TBitmap>();
    mask->LoadFromFile(std::string(PIPSNIP_SOURCE_DIR "/editions/") + suit + "/mask.bmp");
    for (TSize size : {TSize{600, 600}, TSize{300, 300}, TSize{301, 299}, TSize{97, 53}})
      cases.push_back({std::string(suit) + " " + std::to_string(size.cx) + "x" + std::to_string(size.cy), size.cx,
                       size.cy, [mask](TBitmap& b) { b.Canvas()->StretchDraw(Rect(0, 0, b.Width(), b.Height()), mask.get()); }});
  }
  for (int width : {1, 3, 4, 7, 8, 15, 16, 17, 31, 32, 33, 47, 48, 49, 65, 100}) {
    const std::string w = std::to_string(width);
    cases.push_back({"all key " + w, width, 3, [](TBitmap&) {}});
    cases.push_back({"all painted " + w, width, 3, [](TBitmap& b) {
                       for (int y = 0; y < b.Height(); ++y)
                         for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, clBlack);
                     }});
    // One painted pixel at either end of a row, at both, and a key pixel alone at either end.
    cases.push_back({"one-pixel runs at the row ends " + w, width, 4, [](TBitmap& b) {
                       const int last = b.Width() - 1;
                       b.SetPixel(0, 0, clBlack);
                       b.SetPixel(last, 1, RGB(255, 0, 254));
                       b.SetPixel(0, 2, RGB(254, 0, 255));
                       b.SetPixel(last, 2, RGB(255, 1, 255));
                       for (int x = 1; x < last; ++x) b.SetPixel(x, 3, clWhite);
                     }});
    // Every other pixel painted, the neighbour of each differing in one byte only.
    cases.push_back({"alternating " + w, width, 3, [](TBitmap& b) {
                       for (int y = 0; y < b.Height(); ++y)
                         for (int x = (y + 1) % 2; x < b.Width(); x += 2)
                           b.SetPixel(x, y, y == 0 ? RGB(255, 0, 254) : y == 1 ? RGB(255, 1, 255) : RGB(254, 0, 255));
                     }});
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap b(c.Width, c.Height, pf24bit, key);
    c.Draw(b);
    const TRegion expected = ReferenceRegion(b, key);
    EXPECT_EQ(PaintedRegion(b, Rect(0, 0, c.Width, c.Height), key), expected);
    // The same runs when the rows come band by band, moved down to where the bands lie.
    TRegionBuilder runs;
    for (int top = 0; top < c.Height; top += 2)
      pipsnip::detail::AddPaintedRuns(runs, b, Rect(0, top, c.Width, std::min(top + 2, c.Height)), key, 10);
    TRegion moved = expected;
    moved.Offset(0, 10);
    EXPECT_EQ(runs.Finish(), moved);
  }
}

}  // namespace
