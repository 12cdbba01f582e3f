/*
 * Tests BitBlt on device contexts: the stencil raster operation, the mapping of a monochrome
 * source through the text and background colours, and the use of context origins with clipping.
 * Each test fills bitmaps pixel by pixel and blits through canvas handles or TDeviceContext
 * objects. It then reads every target pixel back and compares it with a colour computed from the
 * same coordinates.
 */
#include "platform/graphics/DeviceContext.h"

#include <gtest/gtest.h>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

namespace {

// A 4x4 stencil: white on the diagonal, black elsewhere.
void PaintStencil(TBitmap& b) {
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) b.SetPixel(x, y, x == y ? clWhite : clBlack);
}

// Gives each pixel its own colour, e.g. (2, 3) is RGB(80, 120, 99), so a pixel that is written or
// left alone in the wrong place is caught.
TColor Background(int x, int y) { return RGB(x * 40, y * 40, 99); }

TEST(DeviceContext, StencilRopPaintsBrushWhereSourceIsWhiteAndKeepsTargetWhereBlack) {
  // The same stencil is tried at 1, 24 and 32 bits, so the operation must read white and black
  // alike at every source depth.
  for (TPixelFormat stencilFormat : {pf1bit, pf24bit, pf32bit}) {
    TBitmap stencil(4, 4, stencilFormat);
    PaintStencil(stencil);
    TBitmap target(6, 6, pf24bit);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) target.SetPixel(x, y, Background(x, y));
    TCanvas* c = target.Canvas();
    c->Brush()->SetColor(clYellow);
    // Each call returns the previous colour, so these checks also show that a fresh canvas starts
    // with black text and a white background.
    EXPECT_EQ(SetTextColor(c->Handle(), 0), clBlack);
    EXPECT_EQ(SetBkColor(c->Handle(), 0xFFFFFF), clWhite);
    ASSERT_TRUE(BitBlt(c->Handle(), 1, 1, 4, 4, stencil.Canvas()->Handle(), 0, 0, ROP_DSPDxax));
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 6; ++x) {
        // Target (x, y) takes stencil pixel (x - 1, y - 1), which is white only when x == y; e.g.
        // (2, 2) turns yellow, while (0, 0) lies outside the block and keeps its background.
        bool white = x >= 1 && x < 5 && x == y;
        EXPECT_EQ(target.GetPixel(x, y), white ? clYellow : Background(x, y)) << x << "," << y;
      }
    }
  }
}

TEST(DeviceContext, MonochromeSourceTakesTextAndBackgroundColours) {
  TBitmap stencil(4, 4, pf1bit);
  PaintStencil(stencil);
  TBitmap target(4, 4, pf24bit);
  SetTextColor(target.Canvas()->Handle(), clRed);
  SetBkColor(target.Canvas()->Handle(), clBlue);
  BitBlt(target.Canvas()->Handle(), 0, 0, 4, 4, stencil.Canvas()->Handle(), 0, 0, SRCCOPY);
  // Stencil pixel (0, 0) is white and comes out as the background colour; (1, 0) is black and
  // comes out as the text colour.
  EXPECT_EQ(target.GetPixel(0, 0), clBlue);
  EXPECT_EQ(target.GetPixel(1, 0), clRed);
}

TEST(DeviceContext, BitBltUsesOriginsAndClipsToBothBitmaps) {
  TBitmap src(4, 4, pf32bit);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) src.SetPixel(x, y, RGB(x, y, 1));
  TBitmap store(10, 10, pf24bit);
  // With origin (3, 2), logical (0, 0) of dst is store pixel (3, 2); with origin (1, 1), logical
  // (-1, -1) of from is src pixel (0, 0).
  TDeviceContext dst(&store, Point(3, 2));
  TDeviceContext from(&src, Point(1, 1));
  // Source (-1, -1) is pixel (0, 0) of src; the block runs past src's right and bottom.
  ASSERT_TRUE(BitBlt(&dst, 0, 0, 8, 8, &from, -1, -1, SRCCOPY));
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      // The 8x8 block is clipped to src's 4x4, so only store pixels 3..6 by 2..5 change, e.g.
      // store (5, 4) receives src (2, 2) = RGB(2, 2, 1); the rest stay at the fresh bitmap's
      // white.
      bool inside = x >= 3 && x < 7 && y >= 2 && y < 6;
      EXPECT_EQ(store.GetPixel(x, y), inside ? RGB(x - 3, y - 2, 1) : clWhite) << x << "," << y;
    }
  }
  // A null destination makes BitBlt return false, and a null context makes SetTextColor return
  // CLR_INVALID.
  EXPECT_FALSE(BitBlt(nullptr, 0, 0, 1, 1, &from, 0, 0, SRCCOPY));
  EXPECT_EQ(SetTextColor(nullptr, clRed), CLR_INVALID);
}

}  // namespace
