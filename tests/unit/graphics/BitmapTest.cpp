/*
 * Exercises TBitmap and its pixel store through their public calls. Resizing must keep old pixels
 * and add white. A fill colour given at construction must produce the same row bytes as a white
 * bitmap painted through its canvas. Rows use blue-green-red byte order padded to 4 bytes, and
 * format changes keep colours and custom palettes. Assign copies in full, the transparent colour
 * follows the bottom-left pixel until it is set, and settings that change nothing raise no
 * OnChange. Each test builds its own bitmaps, so none depends on another.
 */
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/Exceptions.h"
#include "platform/graphics/Canvas.h"

namespace {

TEST(Bitmap, SizeChangesKeepPixelsAndAddWhiteInEveryFormat) {
  for (TPixelFormat f : {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit}) {
    SCOPED_TRACE(f);
    TBitmap b(3, 2, f);
    b.SetPixel(0, 0, clBlack);
    b.SetPixel(2, 1, clBlack);
    b.SetSize(13, 5);
    EXPECT_EQ(b.GetPixel(0, 0), clBlack);
    EXPECT_EQ(b.GetPixel(2, 1), clBlack);
    int white = 0;
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 13; ++x) white += b.GetPixel(x, y) == clWhite;
    // 63 of the 13 × 5 = 65 pixels are white: every pixel but the two set black, so the added area
    // is white in each format.
    EXPECT_EQ(white, 13 * 5 - 2);
    // A zero width empties the bitmap whatever the height.
    b.SetSize(0, 7);
    EXPECT_TRUE(b.Empty());
  }
  TBitmap huge;
  // A failed allocation throws and leaves the bitmap empty rather than half sized.
  EXPECT_THROW(huge.SetSize(100000, 100000), EOutOfResources);
  EXPECT_TRUE(huge.Empty());
}

// Made in its fill colour, a bitmap holds the bytes a white one filled afterwards holds.
TEST(Bitmap, FillAtConstructionMatchesAFilledWhiteBitmap) {
  // Widths of whole bytes only, of a part byte only, and of both, for the formats with
  // several pixels a byte.
  for (TPixelFormat f : {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit}) {
    for (TColor fill : {clRed, RGB(1, 2, 3), clBlack, clWhite}) {
      for (int width : {1, 8, 13}) {
        SCOPED_TRACE(testing::Message() << f << " " << std::hex << fill << std::dec << " " << width);
        // memcmp over the full stride compares the padding bits and bytes too, so both paths must
        // write them alike.
        TBitmap made(width, 5, f, fill), painted(width, 5, f);
        painted.Canvas()->Brush()->SetColor(fill);
        painted.Canvas()->FillRect(Rect(0, 0, width, 5));
        EXPECT_EQ(made.PixelFormat(), f);
        for (int y = 0; y < 5; ++y)
          ASSERT_EQ(std::memcmp(made.ScanLine(y), painted.ScanLine(y), made.Stride()), 0) << "row " << y;
      }
    }
  }
  TBitmap none(0, 4, pf24bit, clRed);
  EXPECT_TRUE(none.Empty());
}

// Pixel storage: copies own their bytes, an assignment reuses a block that fits.
TEST(PixelStore, CopiesAndMovesOwnTheirBytes) {
  using pipsnip::detail::TPixelStore;
  TPixelStore a(1000);
  for (std::size_t i = 0; i < a.size(); ++i) a.data()[i] = static_cast<std::uint8_t>(i * 7);
  TPixelStore b(a);
  ASSERT_EQ(b.size(), 1000u);
  EXPECT_NE(b.data(), a.data());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), 1000), 0);
  b.data()[0] = 0xEE;
  EXPECT_EQ(a.data()[0], 0);

  TPixelStore c(1200);
  const std::uint8_t* own = c.data();
  c = a;  // fits: the same block
  EXPECT_EQ(c.data(), own);
  EXPECT_EQ(c.size(), 1000u);
  EXPECT_EQ(std::memcmp(a.data(), c.data(), 1000), 0);
  TPixelStore small(10);
  TPixelStore big(5000);
  big = small;  // far larger than needed: a block of its own
  EXPECT_EQ(big.size(), 10u);
  // A 5000-byte block is not kept for a 10-byte copy.
  EXPECT_LT(big.Capacity(), 5000u);

  TPixelStore moved(std::move(a));
  EXPECT_EQ(moved.size(), 1000u);
  EXPECT_TRUE(a.empty());  // NOLINT(bugprone-use-after-move): a moved-from store is empty
  EXPECT_EQ(a.data(), nullptr);
  moved = TPixelStore();
  EXPECT_TRUE(moved.empty());
  TPixelStore empty;
  TPixelStore emptyCopy(empty);
  EXPECT_TRUE(emptyCopy.empty());
}

TEST(Bitmap, ScanLinesHaveTheClassicLayout) {
  TBitmap b(3, 2, pf24bit);
  b.SetPixel(1, 0, RGB(1, 2, 3));
  // Three pixels of 3 bytes make 9 bytes, padded to 12; pixel 1 occupies bytes 3 to 5 as blue,
  // green, red.
  EXPECT_EQ(b.Stride(), 12u);
  const std::uint8_t* row = b.ScanLine(0);
  EXPECT_EQ(row[3], 3);
  EXPECT_EQ(row[4], 2);
  EXPECT_EQ(row[5], 1);

  b.SetPixelFormat(pf32bit);
  // At 32 bits, the 3 pixels fill 12 bytes exactly.
  EXPECT_EQ(b.Stride(), 12u);
  std::uint32_t word;
  std::memcpy(&word, b.ScanLine(0) + 4, 4);
  // Read as a little-endian word, pixel 1 is 0x00RRGGBB with red 1, green 2, blue 3 and a zero top
  // byte.
  EXPECT_EQ(word, 0x00010203u);
  b.ScanLine(1)[0] = 0x40;  // blue of the bottom-left pixel
  // The other channels keep the white that a new bitmap starts with.
  EXPECT_EQ(b.GetPixel(0, 1), RGB(255, 255, 0x40));

  TBitmap mono(9, 1, pf1bit);
  // 9 pixels need 2 bytes, padded to 4.
  EXPECT_EQ(mono.Stride(), 4u);
  mono.SetPixel(0, 0, clBlack);
  // The leftmost pixel is the top bit; black clears it while the white rest stay set, giving 0x7F.
  EXPECT_EQ(mono.ScanLine(0)[0], 0x7F);
  // Rows outside 0 to Height - 1 throw instead of returning a pointer.
  EXPECT_THROW(mono.ScanLine(1), EInvalidGraphic);
  EXPECT_THROW(mono.ScanLine(-1), EInvalidGraphic);
}

TEST(Bitmap, FormatConversionKeepsColoursAndPalettes) {
  TBitmap b(4, 1, pf24bit);
  b.SetPixel(0, 0, clRed);
  b.SetPixel(1, 0, clTeal);
  b.SetPixel(2, 0, RGB(51, 102, 153));
  b.SetPixel(3, 0, RGB(254, 1, 1));
  b.SetPixelFormat(pf8bit);
  // Conversion to 8 bits gives a full 256-entry palette.
  EXPECT_EQ(b.Palette().size(), 256u);
  EXPECT_EQ(b.GetPixel(0, 0), clRed);
  EXPECT_EQ(b.GetPixel(1, 0), clTeal);
  EXPECT_EQ(b.GetPixel(2, 0), RGB(51, 102, 153));
  // A colour with no exact entry becomes the nearest one.
  EXPECT_EQ(b.GetPixel(3, 0), clRed) << "nearest entry";
  b.SetPixelFormat(pf4bit);
  EXPECT_EQ(b.GetPixel(2, 0), clTeal);

  // A custom 4-bit table survives a trip through 8 bits.
  TBitmap custom(2, 1, pf4bit);
  custom.SetPalette({RGB(1, 2, 3), RGB(4, 5, 6)});
  custom.SetIndex(0, 0, 0);
  custom.SetIndex(1, 0, 1);
  custom.SetPixelFormat(pf8bit);
  custom.SetPixelFormat(pf4bit);
  EXPECT_EQ(custom.GetPixel(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(custom.GetPixel(1, 0), RGB(4, 5, 6));

  // pfDevice is stored as pf32bit.
  b.SetPixelFormat(pfDevice);
  EXPECT_EQ(b.PixelFormat(), pf32bit);
}

TEST(Bitmap, MonochromeIsBlackAndWhiteOneBit) {
  TBitmap b(2, 1, pf24bit);
  b.SetPixel(0, 0, RGB(20, 20, 20));
  EXPECT_FALSE(b.Monochrome());
  b.SetMonochrome(true);
  EXPECT_EQ(b.PixelFormat(), pf1bit);
  EXPECT_TRUE(b.Monochrome());
  // The dark grey maps to black, and the untouched white pixel stays white.
  EXPECT_EQ(b.GetPixel(0, 0), clBlack);
  EXPECT_EQ(b.GetPixel(1, 0), clWhite);
  b.SetMonochrome(false);
  // Leaving monochrome gives 32 bits, not the 24 the bitmap had before.
  EXPECT_EQ(b.PixelFormat(), pf32bit);
}

TEST(Bitmap, AssignMakesAnIndependentCopy) {
  TBitmap a(3, 3, pf8bit);
  a.SetPixel(1, 1, clRed);
  a.SetTransparent(true);
  a.SetTransparentColor(clRed);
  a.SetHandleType(bmDDB);
  TBitmap b;
  b.Assign(&a);
  // Changing the source after Assign must leave the copy's pixel red.
  a.SetPixel(1, 1, clBlue);
  EXPECT_EQ(b.PixelFormat(), pf8bit);
  EXPECT_EQ(b.GetPixel(1, 1), clRed);
  EXPECT_TRUE(b.Transparent());
  EXPECT_EQ(b.TransparentColor(), clRed);
  EXPECT_EQ(b.HandleType(), bmDDB);
  b.Canvas()->FillRect(Rect(0, 0, 3, 3));
  EXPECT_EQ(a.GetPixel(0, 0), clWhite);
  EXPECT_EQ(b.GetPixel(1, 1), clWhite);
  // Assigning null empties the target.
  b.Assign(nullptr);
  EXPECT_TRUE(b.Empty());
}

TEST(Bitmap, TransparentColorFollowsTheBottomLeftPixelUntilSet) {
  TBitmap b(2, 2);
  EXPECT_EQ(b.TransparentMode(), tmAuto);
  // In a 2-high bitmap, (0, 1) is the bottom-left pixel, which tmAuto follows.
  b.SetPixel(0, 1, clLime);
  EXPECT_EQ(b.TransparentColor(), clLime);
  b.SetPixel(0, 1, clAqua);
  EXPECT_EQ(b.TransparentColor(), clAqua);
  b.SetTransparentColor(clRed);
  // Once set explicitly, the colour no longer follows the pixel.
  b.SetPixel(0, 1, clBlue);
  EXPECT_EQ(b.TransparentColor(), clRed);
}

TEST(Bitmap, UnchangedSettingsFireNoChange) {
  TBitmap b(2, 2, pf32bit);
  int changes = 0;
  b.OnChange = TNotifyEvent([&](TObject*) { ++changes; });
  // Each call repeats the current value, so none counts as a change.
  b.SetPixelFormat(pf32bit);
  b.SetHandleType(bmDIB);
  b.SetSize(2, 2);
  EXPECT_EQ(changes, 0);
  b.SetPixelFormat(pf24bit);
  // One real format change fires OnChange exactly once.
  EXPECT_EQ(changes, 1);
}

}  // namespace
