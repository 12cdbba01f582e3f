#include "platform/graphics/formats/Orientation.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/graphics/Bitmap.h"

namespace {

// A 24-bit bitmap whose pixel (x, y) has blue x, green y and red `tag`.
std::unique_ptr<TBitmap> Numbered(int width, int height) {
  auto bitmap = std::make_unique<TBitmap>(width, height, pf24bit);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap->SetPixel(x, y, RGB(7, y, x));
  return bitmap;
}

// The bitmap's pixels as letters, row by row: pixel (x, y) of a Numbered(3, 2) picture is
// 'a' + y * 3 + x.
std::string Letters(const TBitmap& bitmap) {
  std::string text;
  for (int y = 0; y < bitmap.Height(); ++y) {
    if (y > 0) text += '/';
    for (int x = 0; x < bitmap.Width(); ++x) {
      TColor c = bitmap.GetPixel(x, y);
      text += static_cast<char>('a' + GetGValue(c) * 3 + GetBValue(c));
    }
  }
  return text;
}

}  // namespace

// What a viewer shows for each tag, for the picture stored as
//   a b c
//   d e f
TEST(OrientationTest, EachExifValueShowsThePictureAsAViewerDoes) {
  const struct {
    int value;
    const char* upright;
  } cases[] = {
      {1, "abc/def"}, {2, "cba/fed"},    {3, "fed/cba"},    {4, "def/abc"},
      {5, "ad/be/cf"}, {6, "da/eb/fc"}, {7, "fc/eb/da"}, {8, "cf/be/ad"},
  };
  auto stored = Numbered(3, 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const TOrientation o = TOrientation::FromExif(c.value);
    EXPECT_EQ(o.ExifValue(), c.value);
    auto upright = o.TurnedUpright(*stored);
    EXPECT_EQ(Letters(*upright), c.upright);
    const TSize size = o.UprightSize(3, 2);
    EXPECT_EQ(size, (TSize{upright->Width(), upright->Height()}));
    EXPECT_EQ(o.SwapsAxes(), c.value >= 5);
  }
}

TEST(OrientationTest, ValuesOutsideTheTagsRangeAreUpright) {
  for (int value : {0, 9, -1, 255, 65535}) {
    EXPECT_TRUE(TOrientation::FromExif(value).IsUpright()) << value;
  }
  EXPECT_TRUE(TOrientation().IsUpright());
}

// A part of the picture, turned on its own, is the part of the turned picture at
// UprightRect; StoredRect finds the stored part that holds an upright rectangle exactly.
TEST(OrientationTest, PartsTurnLikeTheWholePicture) {
  const int width = 13, height = 7;
  auto stored = Numbered(width, height);
  std::mt19937 random(18);
  for (int value = 1; value <= 8; ++value) {
    SCOPED_TRACE(value);
    const TOrientation o = TOrientation::FromExif(value);
    auto whole = o.TurnedUpright(*stored);
    for (int i = 0; i < 40; ++i) {
      const int left = static_cast<int>(random() % width), top = static_cast<int>(random() % height);
      const int right = left + 1 + static_cast<int>(random() % static_cast<unsigned>(width - left));
      const int bottom = top + 1 + static_cast<int>(random() % static_cast<unsigned>(height - top));
      const TRect part = Rect(left, top, right, bottom);
      TBitmap block(part.Width(), part.Height(), pf24bit);
      for (int y = 0; y < block.Height(); ++y)
        for (int x = 0; x < block.Width(); ++x) block.SetPixel(x, y, stored->GetPixel(left + x, top + y));
      auto turned = o.TurnedUpright(block);
      const TRect at = o.UprightRect(part, width, height);
      ASSERT_EQ(at.Width(), turned->Width());
      ASSERT_EQ(at.Height(), turned->Height());
      for (int y = 0; y < turned->Height(); ++y)
        for (int x = 0; x < turned->Width(); ++x)
          ASSERT_EQ(turned->GetPixel(x, y), whole->GetPixel(at.Left + x, at.Top + y));
      EXPECT_EQ(o.StoredRect(at, width, height), part);
    }
  }
}

TEST(OrientationTest, RectanglesAreClippedToThePicture) {
  const TOrientation six = TOrientation::FromExif(6);
  // Stored 40 x 30 shows 30 x 40; the right half of what shows is the stored top rows.
  EXPECT_EQ(six.StoredRect(Rect(15, -5, 99, 99), 40, 30), Rect(0, 0, 40, 15));
  EXPECT_EQ(six.StoredRect(Rect(30, 0, 40, 10), 40, 30), TRect{});
  EXPECT_EQ(six.UprightRect(Rect(-3, -3, 5, 5), 40, 30), Rect(25, 0, 30, 5));
}

TEST(OrientationTest, EightBitBitmapsKeepTheirPaletteAndOddFormatsAreRefused) {
  TBitmap indexed(3, 1, pf8bit);
  std::vector<TColor> palette(256, clBlack);
  palette[1] = clRed;
  indexed.SetPalette(palette);
  indexed.ScanLine(0)[2] = 1;
  auto turned = TOrientation::FromExif(8).TurnedUpright(indexed);
  ASSERT_EQ(turned->PixelFormat(), pf8bit);
  EXPECT_EQ(turned->GetPixel(0, 0), clRed);
  EXPECT_EQ(turned->GetPixel(0, 2), clBlack);
  TBitmap mono(2, 2, pf1bit);
  EXPECT_THROW(TOrientation::FromExif(6).TurnedUpright(mono), EInvalidGraphic);
}
