// Pictures of 1 to 8 pixels a side: the window shrinks to the smaller side and still shows
// the picture inside the suit (the suit mask scaled to that size), white outside.
#include <gtest/gtest.h>

#include "platform/graphics/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/unit/app/ProgramFixture.h"

using namespace apptest;

// For each size from 1 by 1 to 8 by 8, plus three oblong ones, a BMP is written and run alone. The
// composite must be a square as wide as the smaller side, and each pixel must be compared against
// a suit bitmap built here. That bitmap is the heart mask stretched to the same side. Every run
// must end with the report of that side.
TEST_F(ProgramTest, TinyPicturesShowThePictureInsideTheSuit) {
  TBitmap mask;
  mask.LoadFromFile(std::string(PIPSNIP_SOURCE_DIR) + "/editions/heart/mask.bmp");
  // In the oblong sizes the picture is cut to its middle square: 8 x 3 gives a side of 3, taken
  // from columns 2 to 4.
  const TSize sizes[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {8, 3}, {2, 7}, {1, 8}};
  for (const TSize& size : sizes) {
    SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
    const fs::path picture = Path("tiny.bmp");
    WritePicture(picture, size.cx, size.cy);
    Start({picture.string()});
    Desktop().SavedFile = Path("ルビナ ～ tiny.jpg");
    Run();
    const int side = std::min(size.cx, size.cy);
    const TBitmap* composite = MainForm1->Image2->Picture()->Bitmap();
    ASSERT_EQ(composite->Width(), side);
    ASSERT_EQ(composite->Height(), side);
    TBitmap suit(side, side, pf24bit);
    suit.Canvas()->StretchDraw(Rect(0, 0, side, side), &mask);
    int inside = 0;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        const bool in = suit.GetPixel(x, y) != clFuchsia;
        inside += in;
        // The offset centres the square: for 2 x 7 the side is 2 and (7 - 2) / 2 = 2, so composite
        // row 0 is picture row 2.
        const TColor want = in ? PatternAt(x + (size.cx - side) / 2, y + (size.cy - side) / 2) : clWhite;
        EXPECT_EQ(composite->GetPixel(x, y), want) << x << "," << y;
      }
    // A 1-pixel suit need not hold any picture pixel; from 2 up at least one must.
    if (side >= 2) {
      EXPECT_GT(inside, 0);
    }
    EXPECT_EQ(Desktop().Events.back(), std::to_string(side) + " x " + std::to_string(side) + " のルビナ形式で保存しました。");
    // Ends this run so the next size can Start again over the same tiny.bmp.
    Finish();
  }
}
