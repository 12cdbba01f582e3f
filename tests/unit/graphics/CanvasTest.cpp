/*
 * Checks TCanvas drawing against the pixels it must leave in a TBitmap: lines, rectangles,
 * clipping, transparent and stretched draws, rectangle copies, palette mapping, locking,
 * device-context origin and clip, change notification and saved drawing state. Most tests build a
 * fresh bitmap, draw through the canvas it hands out, then read pixels back with GetPixel or count
 * them with CountColor. Fresh bitmaps are expected to read as clWhite everywhere, so every
 * untouched pixel counts as white. Two tests compare the fast row and byte paths against the
 * pixel-by-pixel path or against pixels computed here, using a seeded generator so any failure
 * repeats.
 */
#include "platform/graphics/Canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <stdexcept>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/CanvasStateSaver.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Region.h"

namespace {

// A white 24-bit bitmap of the given size.
std::unique_ptr<TBitmap> White(int w, int h, TPixelFormat format = pf24bit) {
  // No fill happens here: the whiteness comes from how a new TBitmap starts, which the tests
  // assume wherever they count or expect clWhite.
  auto b = std::make_unique<TBitmap>(w, h, format);
  return b;
}

// Counts pixels exactly equal to c over the whole bitmap; each comparison adds 0 or 1.
int CountColor(const TBitmap& b, TColor c) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.GetPixel(x, y) == c;
  return n;
}

TEST(Canvas, LineToPaintsEveryPointButTheEndInAnyDirection) {
  struct Case { int x, y; };
  // Horizontal, vertical and diagonal ends in both directions, two slopes that are not 45 degrees,
  // and a zero-length line back to the start.
  for (Case c : {Case{15, 5}, {0, 5}, {5, 15}, {5, 0}, {15, 15}, {0, 0}, {14, 8}, {1, 14}, {5, 5}}) {
    auto b = White(20, 20);
    TCanvas* canvas = b->Canvas();
    canvas->Pen()->SetColor(clRed);
    canvas->MoveTo(5, 5);
    canvas->LineTo(c.x, c.y);
    SCOPED_TRACE(testing::Message() << "to " << c.x << "," << c.y);
    EXPECT_EQ(canvas->PenPos(), Point(c.x, c.y));
    EXPECT_EQ(b->GetPixel(c.x, c.y), clWhite) << "end point";
    // The end pixel is left out, so a line covers its Chebyshev length: to 14,8 that is max(9, 3)
    // = 9 red pixels, and the 5,5 case draws none.
    int expected = std::max(std::abs(c.x - 5), std::abs(c.y - 5));
    EXPECT_EQ(CountColor(*b, clRed), expected);
    // With nothing drawn the start pixel stays white, so it is only checked for lines of length
    // one or more.
    if (expected > 0) {
      EXPECT_EQ(b->GetPixel(5, 5), clRed) << "start point";
    }
  }
}

TEST(Canvas, RectangleOutlinesWithPenAndFillsInsideWithBrush) {
  auto b = White(10, 10);
  TCanvas* c = b->Canvas();
  c->Pen()->SetColor(clBlack);
  c->Brush()->SetColor(clRed);
  // Right and bottom are exclusive, so this covers columns 2 to 6 and rows 2 to 5: 14 outline
  // pixels in black and 3 by 2 = 6 inside in red.
  c->Rectangle(2, 2, 7, 6);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      bool inRect = x >= 2 && x < 7 && y >= 2 && y < 6;
      bool edge = inRect && (x == 2 || x == 6 || y == 2 || y == 5);
      TColor want = edge ? clBlack : inRect ? clRed : clWhite;
      EXPECT_EQ(b->GetPixel(x, y), want) << x << "," << y;
    }
  }
  // With a clear brush only the outline is repainted; 6,5 is its bottom-right corner.
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetColor(clBlue);
  c->Rectangle(2, 2, 7, 6);
  EXPECT_EQ(b->GetPixel(3, 3), clRed) << "a clear brush leaves the inside";
  EXPECT_EQ(b->GetPixel(6, 5), clBlue);
}

TEST(Canvas, DrawingClipsAtTheEdgesAndNegativePositions) {
  auto b = White(8, 8);
  auto src = White(6, 6);
  src->Canvas()->Brush()->SetColor(clGreen);
  src->Canvas()->FillRect(Rect(0, 0, 6, 6));
  TCanvas* c = b->Canvas();
  c->Brush()->SetColor(clRed);
  // Clipped to the 2 by 2 corner, giving 4 red pixels.
  c->FillRect(Rect(-5, -5, 2, 2));
  c->Pen()->SetColor(clBlue);
  // Row 3 is clipped to the bitmap width, giving 8 blue pixels.
  c->MoveTo(-100, 3);
  c->LineTo(100, 3);
  // Lands on columns and rows 5 to 7, 3 by 3 = 9 green; the draw at -4,6 shows only columns 0 and
  // 1 of rows 6 and 7, 4 more.
  c->Draw(5, 5, src.get());
  c->Draw(-4, 6, src.get());
  // Wholly above the bitmap, so nothing lands.
  c->StretchDraw(Rect(-1000, -1000, 1000, -990), src.get());
  // Writes outside the bitmap are dropped, and reading outside answers CLR_INVALID.
  c->SetPixel(-1, 0, clBlack);
  c->SetPixel(8, 0, clBlack);
  EXPECT_EQ(CountColor(*b, clRed), 4);
  EXPECT_EQ(CountColor(*b, clBlue), 8);
  EXPECT_EQ(CountColor(*b, clGreen), 9 + 4);
  EXPECT_EQ(c->Pixel(-1, 0), CLR_INVALID);
  EXPECT_EQ(c->Pixel(7, 7), clGreen);
}

TEST(Canvas, TransparentDrawLeavesTargetWhereSourceHasTheTransparentColour) {
  auto src = White(3, 3);
  src->Canvas()->Brush()->SetColor(clFuchsia);
  src->Canvas()->FillRect(Rect(0, 0, 3, 3));
  src->SetPixel(1, 1, clBlue);
  auto dst = White(5, 5);
  dst->Canvas()->Draw(1, 1, src.get());
  // 8 fuchsia: the 3 by 3 source minus its blue centre.
  EXPECT_EQ(CountColor(*dst, clFuchsia), 8) << "opaque draw copies everything";

  auto dst2 = White(5, 5);
  src->SetTransparent(true);
  EXPECT_EQ(src->TransparentColor(), clFuchsia) << "bottom-left pixel while never set";
  dst2->Canvas()->Draw(1, 1, src.get());
  // Fuchsia now drops out, so only the blue centre reaches dst2.
  EXPECT_EQ(CountColor(*dst2, clFuchsia), 0);
  EXPECT_EQ(dst2->GetPixel(2, 2), clBlue);

  // Setting a colour switches the mode to tmFixed: blue is now the key and fuchsia is drawn.
  src->SetTransparentColor(clBlue);
  EXPECT_EQ(src->TransparentMode(), tmFixed);
  auto dst3 = White(5, 5);
  dst3->Canvas()->StretchDraw(Rect(0, 0, 5, 5), src.get());
  // Stretched from 3 by 3 to 5 by 5, fuchsia covers everything except the single pixel the blue
  // centre lands on, which stays white.
  EXPECT_EQ(CountColor(*dst3, clBlue), 0);
  EXPECT_EQ(CountColor(*dst3, clWhite), 1) << "stretched draws are transparent too";
}

TEST(Canvas, StretchedFourBitMaskKeepsOnlyPaletteColours) {
  // A black disc of radius 200 inside a thin grey ring on fuchsia, halved to 300 by 300 below.
  TBitmap mask(600, 600, pf4bit);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 600; ++x) {
      int dx = x - 300, dy = y - 300, d = dx * dx + dy * dy;
      mask.SetPixel(x, y, d < 200 * 200 ? clBlack : d < 205 * 205 ? clGray : clFuchsia);
    }
  }
  for (TPixelFormat target : {pf24bit, pf32bit}) {
    TBitmap out(300, 300, target);
    out.Canvas()->StretchDraw(Rect(0, 0, 300, 300), &mask);
    std::set<TColor> seen;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x) seen.insert(out.GetPixel(x, y));
    // Exactly the three palette colours: a reduction that averaged neighbours would add blends
    // along the ring's edges.
    EXPECT_EQ(seen, (std::set<TColor>{clBlack, clGray, clFuchsia}));
    EXPECT_EQ(out.GetPixel(150, 150), clBlack);
    EXPECT_EQ(out.GetPixel(0, 0), clFuchsia);
  }
}

TEST(Canvas, StretchTakesNearestSourcePixel) {
  TBitmap src(2, 2, pf24bit);
  src.SetPixel(0, 0, clRed);
  src.SetPixel(1, 0, clLime);
  src.SetPixel(0, 1, clBlue);
  src.SetPixel(1, 1, clBlack);
  TBitmap big(4, 4, pf24bit);
  big.Canvas()->StretchDraw(Rect(0, 0, 4, 4), &src);
  // Each source pixel becomes a 2 by 2 block, so x / 2, y / 2 is its source.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(big.GetPixel(x, y), src.GetPixel(x / 2, y / 2));
}

TEST(Canvas, EqualSizeCopyRectIsExact) {
  TBitmap src(37, 23, pf24bit);
  // Channels stay within a byte (x * 7 reaches 252, y * 11 reaches 242), so a misplaced row or
  // column shows as a different value.
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) src.SetPixel(x, y, RGB(x * 7, y * 11, (x * y) & 0xFF));
  for (TPixelFormat target : {pf24bit, pf32bit}) {
    TBitmap dst(37, 23, target);
    dst.Canvas()->CopyRect(Rect(0, 0, 37, 23), src.Canvas(), Rect(0, 0, 37, 23));
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 37; ++x) ASSERT_EQ(dst.GetPixel(x, y), src.GetPixel(x, y)) << x << "," << y;
  }
  // Shifting a bitmap onto itself reads the pixels as they were before the copy.
  TBitmap self;
  // self starts as a copy of src, so src keeps the values from before the shift.
  self.Assign(&src);
  // Source and destination overlap and move right by one; reading left to right in place would
  // smear the first column across the row.
  self.Canvas()->CopyRect(Rect(1, 0, 37, 23), self.Canvas(), Rect(0, 0, 36, 23));
  for (int x = 1; x < 37; ++x) ASSERT_EQ(self.GetPixel(x, 5), src.GetPixel(x - 1, 5));
}

TEST(Canvas, DrawingOnIndexedBitmapStoresNearestPaletteEntry) {
  TBitmap b(4, 1, pf4bit);
  // 250,5,5 is stored as clRed, the nearest entry of the 4-bit palette.
  b.Canvas()->SetPixel(0, 0, RGB(250, 5, 5));
  b.Canvas()->Pen()->SetColor(RGB(10, 10, 120));
  b.Canvas()->MoveTo(1, 0);
  // 10,10,120 is stored as clNavy; the line stops before 3,0, which stays white.
  b.Canvas()->LineTo(3, 0);
  EXPECT_EQ(b.GetPixel(0, 0), clRed);
  EXPECT_EQ(b.GetPixel(1, 0), clNavy);
  EXPECT_EQ(b.GetPixel(2, 0), clNavy);
  EXPECT_EQ(b.GetPixel(3, 0), clWhite);
}

TEST(Canvas, TryLockFailsWhileLocked) {
  TCanvas c;
  // TryLock succeeds only at count 0 and a failed TryLock adds nothing: after Lock and Unlock the
  // count is 1 again, and the second Unlock brings it to 0 so TryLock succeeds.
  EXPECT_TRUE(c.TryLock());
  EXPECT_FALSE(c.TryLock());
  c.Lock();
  c.Unlock();
  EXPECT_FALSE(c.TryLock());
  c.Unlock();
  EXPECT_TRUE(c.TryLock());
  c.Unlock();
  // An Unlock at count 0 leaves the count at 0.
  c.Unlock();
  EXPECT_EQ(c.LockCount(), 0);
}

TEST(Canvas, ContextOriginAndClipApply) {
  TBitmap store(20, 20, pf24bit);
  // Canvas coordinates are shifted by the origin: canvas 0,0 is store 5,5.
  TDeviceContext dc(&store, Point(5, 5));
  TRegion clip(Rect(5, 5, 10, 10));
  // The clip has a 5 by 5 part and a 2 by 2 part with a gap at store columns 10 and 11.
  clip.Union(Rect(12, 5, 14, 7));
  dc.SetClip(clip);
  TCanvas c;
  c.SetHandle(&dc);
  // ClipRect is the clip's bounding box in canvas coordinates: store 5..14 by 5..10 becomes
  // 0,0,9,5.
  EXPECT_EQ(c.ClipRect(), Rect(0, 0, 9, 5));
  c.Brush()->SetColor(clRed);
  c.FillRect(Rect(-5, -5, 50, 50));
  // 25 + 4 from the two parts of the clip, and nothing in the gap such as store 11,5.
  EXPECT_EQ(CountColor(store, clRed), 25 + 4);
  EXPECT_EQ(store.GetPixel(5, 5), clRed);
  EXPECT_EQ(store.GetPixel(11, 5), clWhite);
  EXPECT_EQ(c.Pixel(0, 0), clRed);
}

TEST(Canvas, DrawingChangesTheBitmap) {
  TBitmap b(4, 4);
  int changes = 0;
  b.OnChange = TNotifyEvent([&](TObject*) { ++changes; });
  b.Canvas()->FillRect(Rect(0, 0, 2, 2));
  // Draw with no bitmap leaves the pixels alone and raises no change, so exactly one notification
  // comes from the fill.
  b.Canvas()->Draw(0, 0, nullptr);
  EXPECT_EQ(changes, 1);
}

TEST(Canvas, CanvasWithoutTargetDrawsNothing) {
  // A canvas with no handle: drawing does nothing, Pixel gives CLR_INVALID and ClipRect is empty.
  TCanvas c;
  c.FillRect(Rect(0, 0, 5, 5));
  c.LineTo(5, 5);
  EXPECT_EQ(c.Pixel(0, 0), CLR_INVALID);
  EXPECT_EQ(c.ClipRect(), TRect{});
}

}  // namespace

// Plain and transparent copies into 24 and 32-bit targets go row by row; the same draw through
// the copy's raster table alone (no operation code) goes pixel by pixel. Both must give the
// same bytes for every source format, opaque and transparent, with noise and with the long runs
// of one value that masks and faces hold, at natural size, enlarged (rows repeat), reduced and
// partly outside the target.
TEST(Canvas, RowCopiesMatchThePixelByPixelPath) {
  // A fixed-seed linear congruential generator, so failures repeat; the shift drops the low bits,
  // which cycle quickly.
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  const TColor key = RGB(255, 0, 255);
  for (bool runs : {false, true}) {
    for (TPixelFormat from : {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit}) {
      // Wider in run mode so rows hold several long runs.
      TBitmap src(runs ? 93 : 37, 23, from);
      // Runs of 1 to 60 pixels of one value, two thirds of them transparent where a key is set.
      int left = 0;
      unsigned value = 0;
      // In noise mode it returns noise; in run mode it starts a new run once left is used up, and
      // left = k keeps the value for this call and k more, a run of 1 to 60.
      auto pick = [&](unsigned noise, unsigned keyValue) {
        if (!runs) return noise;
        if (left-- == 0) {
          left = static_cast<int>(next() % 60);
          value = next() % 3 != 0 ? keyValue : noise;
        }
        return value;
      };
      // Indexed formats get a random palette of 2, 16 or 256 entries and random indices, with
      // index 1 as the key.
      if (src.BitsPerPixel() <= 8) {
        std::vector<TColor> palette(std::size_t{1} << src.BitsPerPixel());
        for (TColor& c : palette) c = next() & 0xFFFFFF;
        palette[1] = key;  // a 1-bit table of two colours is not monochrome, so this stays
        src.SetPalette(palette);
        for (int y = 0; y < src.Height(); ++y)
          for (int x = 0; x < src.Width(); ++x)
            src.SetIndex(x, y, pick(next() % static_cast<unsigned>(palette.size()), 1));
      } else {
        // Direct formats: a third of noise pixels are the key colour, the rest random 24-bit
        // colours.
        for (int y = 0; y < src.Height(); ++y)
          for (int x = 0; x < src.Width(); ++x)
            src.SetPixel(x, y, pick(next() % 3 == 0 ? key : next() & 0xFFFFFF, key));
      }
      const int w = src.Width(), h = src.Height();
      for (TPixelFormat to : {pf24bit, pf32bit}) {
        for (bool transparent : {false, true}) {
          src.SetTransparent(transparent);
          if (transparent) src.SetTransparentColor(key);
          // Natural size pushed off the left, natural size shifted right, an enlargement cut off
          // at the top, a fixed 20 by 9 box, a 2 by 3 enlargement, and a reduction to half width
          // and a third of the height.
          for (const TRect& dest : {Bounds(-5, 3, w, h), Bounds(1, 0, w, h), Bounds(4, -2, 2 * w - 4, 3 * h - 19),
                                    Bounds(10, 10, 20, 9), Bounds(0, 5, 2 * w, 3 * h), Bounds(3, 1, w / 2, h / 3)}) {
            SCOPED_TRACE(testing::Message() << (runs ? "runs " : "noise ") << "from " << src.BitsPerPixel()
                                            << " bits to " << to << (transparent ? " transparent " : " opaque ")
                                            << dest.Left << "," << dest.Top << " " << dest.Width() << "x"
                                            << dest.Height());
            // Both targets start with the same random bytes, padding included, so pixels a path
            // must leave alone are checked too.
            TBitmap rows(200, 80, to), pixels(200, 80, to);
            for (int y = 0; y < 80; ++y)
              for (int i = 0; i < static_cast<int>(rows.Stride()); ++i)
                rows.ScanLine(y)[i] = pixels.ScanLine(y)[i] = static_cast<std::uint8_t>(next());
            rows.Canvas()->StretchDraw(dest, &src);
            // Masking keeps bits 16 to 23, the raster table of SRCCOPY, so both canvases apply the
            // same operation.
            pixels.Canvas()->SetCopyMode(SRCCOPY & 0x00FF0000);
            pixels.Canvas()->StretchDraw(dest, &src);
            for (int y = 0; y < 80; ++y)
              ASSERT_EQ(std::memcmp(rows.ScanLine(y), pixels.ScanLine(y), rows.Stride()), 0) << "row " << y;
          }
        }
      }
    }
  }
}

// A same-format copy goes by rows of bytes, a fill by a first row copied on: both against the
// pixels they must give, inside a clip of two rectangles.
TEST(Canvas, ByteCopiesAndFillsHitExactlyTheirPixels) {
  // Expectations read src back with GetPixel, so they hold whatever each format stored.
  for (TPixelFormat f : {pf8bit, pf24bit, pf32bit}) {
    SCOPED_TRACE(f);
    TBitmap src(41, 17, f);
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 41; ++x) src.SetPixel(x, y, RGB(x * 6, y * 15, (x + y) % 2 ? 255 : 0));
    TBitmap copy(50, 30, f), fill(50, 30, f);
    // The two rectangles leave a gap at columns 23 to 29, and clipB covers only rows 4 to 8.
    const TRect clipA = Rect(0, 0, 23, 30), clipB = Rect(30, 4, 50, 9);
    TRegion clip(clipA);
    clip.Union(clipB);
    // The clip goes on the device context behind each canvas.
    for (TBitmap* b : {&copy, &fill}) b->Canvas()->Handle()->SetClip(clip);
    // Target pixel x,y shows source x + 3, y - 2.
    copy.Canvas()->Draw(-3, 2, &src);
    fill.Canvas()->Brush()->SetColor(clRed);
    fill.Canvas()->FillRect(Rect(1, 1, 45, 29));
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 50; ++x) {
        const bool inClip = clip.Contains(x, y);
        // Source columns run out at x = 38 and rows at y = 19, so clipB's columns 30 to 37 show
        // source as well.
        const bool drawn = inClip && x + 3 < 41 && y >= 2 && y - 2 < 17;
        ASSERT_EQ(copy.GetPixel(x, y), drawn ? src.GetPixel(x + 3, y - 2) : clWhite) << x << "," << y;
        // The fill covers 1..44 by 1..28 wherever the clip lets it.
        const bool filled = inClip && x >= 1 && x < 45 && y >= 1 && y < 29;
        ASSERT_EQ(fill.GetPixel(x, y), filled ? clRed : clWhite) << x << "," << y;
      }
    }
  }
}

namespace {

// The saver records pen, brush and font when it is made and restores them when it is destroyed,
// here while the exception leaves the lambda.
TEST(CanvasStateSaver, PutsPenBrushAndFontBackAlsoWhenAnExceptionLeaves) {
  TCanvas canvas;
  canvas.Pen()->SetColor(clRed);
  canvas.Pen()->SetWidth(3);
  canvas.Brush()->SetColor(clLime);
  canvas.Brush()->SetStyle(bsClear);
  canvas.Font()->SetName("DejaVu Sans");
  canvas.Font()->SetSize(17);
  auto change = [&] {
    const TCanvasStateSaver saved(canvas);
    canvas.Pen()->SetColor(clBlue);
    canvas.Pen()->SetWidth(1);
    canvas.Brush()->SetColor(clBlack);
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Font()->SetName("DejaVu Serif");
    canvas.Font()->SetSize(9);
    throw std::runtime_error("drawing failed");
  };
  EXPECT_THROW(change(), std::runtime_error);
  EXPECT_EQ(canvas.Pen()->Color(), clRed);
  EXPECT_EQ(canvas.Pen()->Width(), 3);
  EXPECT_EQ(canvas.Brush()->Color(), clLime);
  EXPECT_EQ(canvas.Brush()->Style(), bsClear);
  EXPECT_EQ(canvas.Font()->Name(), "DejaVu Sans");
  EXPECT_EQ(canvas.Font()->Size(), 17);
}

}  // namespace
