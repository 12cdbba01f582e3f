/*
 * Tests cover TImage: the blank bitmap that Canvas creates, placement under Stretch and Center,
 * repaint after drawing, transparency keyed to the bottom-left pixel, and AutoSize. The fixture
 * puts a 6x6 image at (10, 10) on a borderless white form. Shown processes pending messages and
 * then reads the form's canvas relative to the image, so each check sees the painted result.
 */
#include <memory>

#include "UiFixture.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/formats/JPEGImage.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"

namespace {

// A 2x2 bitmap: red, green / blue, yellow.
std::unique_ptr<TBitmap> Quad() {
  // Quad's colours are placed so that each placement case can tell its corners apart.
  auto b = std::make_unique<TBitmap>(2, 2);
  b->SetPixel(0, 0, clRed);
  b->SetPixel(1, 0, clLime);
  b->SetPixel(0, 1, clBlue);
  b->SetPixel(1, 1, clYellow);
  return b;
}

class ImageTest : public UiTest {
 protected:
  // A white borderless form at the screen's corner holding a 6x6 image at (10, 10).
  void SetUp() override {
    FForm = std::make_unique<TForm>(nullptr);
    // With no border the client area starts at the form's corner, so form canvas points equal form
    // points.
    FForm->SetBorderStyle(bsNone);
    FForm->SetColor(clWhite);
    FForm->SetBounds(0, 0, 40, 40);
    // Owned by the form, which frees it. The fixture keeps only a raw pointer.
    FImage = new TImage(FForm.get());
    FImage->SetBounds(10, 10, 6, 6);
    FImage->SetParent(FForm.get());
    FForm->Show();
  }
  TColor Shown(int x, int y) {
    // Processes messages so the latest change is painted before the pixel is read.
    Application->ProcessMessages();
    return FForm->Canvas()->Pixel(10 + x, 10 + y);
  }

  std::unique_ptr<TForm> FForm;
  TImage* FImage = nullptr;
};

TEST_F(ImageTest, CanvasWithoutPictureMakesAWhiteBitmapOfTheImageSize) {
  FImage->SetBounds(10, 10, 30, 20);
  TCanvas* canvas = FImage->Canvas();
  // Asking for the canvas with no picture creates a bitmap the size of the image's current bounds,
  // 30x20.
  auto* bitmap = dynamic_cast<TBitmap*>(FImage->Picture()->Graphic());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(canvas, bitmap->Canvas());
  EXPECT_EQ(bitmap->Width(), 30);
  EXPECT_EQ(bitmap->Height(), 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(bitmap->GetPixel(x, y), clWhite) << x << "," << y;
  // The same bitmap from then on.
  EXPECT_EQ(FImage->Canvas(), canvas);

  // Only a bitmap can be drawn on.
  TJPEGImage jpeg;
  FImage->Picture()->SetGraphic(&jpeg);
  // A JPEG graphic cannot be drawn on, so Canvas() throws.
  EXPECT_THROW(FImage->Canvas(), EInvalidOperation);
}

TEST_F(ImageTest, PlacesThePictureByStretchAndCenter) {
  FImage->Picture()->SetGraphic(Quad().get());
  const struct {
    bool stretch, center;
    int x, y;
    TColor expected;
  } cases[] = {
      {false, false, 0, 0, clRed},   {false, false, 1, 1, clYellow}, {false, false, 2, 2, clWhite},
      {false, true, 2, 2, clRed},    {false, true, 3, 3, clYellow},  {false, true, 1, 1, clWhite},
      {true, false, 2, 2, clRed},    {true, false, 3, 0, clLime},    {true, false, 0, 5, clBlue},
      {true, false, 5, 5, clYellow}, {true, true, 3, 3, clYellow},
  };
  for (const auto& c : cases) {
    FImage->SetStretch(c.stretch);
    FImage->SetCenter(c.center);
    EXPECT_EQ(Shown(c.x, c.y), c.expected) << c.stretch << c.center << " at " << c.x << "," << c.y;
  }
}

TEST_F(ImageTest, DrawingOnTheCanvasRepaintsTheImage) {
  // The expected white shows the new bitmap's starting colour.
  FImage->Canvas()->Brush()->SetColor(clWhite);
  EXPECT_EQ(Shown(0, 0), clWhite);
  FImage->Canvas()->SetPixel(0, 0, clRed);
  EXPECT_EQ(Shown(0, 0), clRed);
  // A null graphic clears the picture, so the form's background shows through.
  FImage->Picture()->SetGraphic(nullptr);
  EXPECT_EQ(Shown(0, 0), clWhite);  // the form's background
}

TEST_F(ImageTest, TransparentLeavesTheBackgroundWhereTheBottomLeftColourIs) {
  auto quad = Quad();  // bottom-left is blue
  FImage->Picture()->SetGraphic(quad.get());
  FImage->SetTransparent(true);
  // Setting Transparent on the image sets it on the graphic too.
  EXPECT_TRUE(FImage->Picture()->Graphic()->Transparent());
  // (0, 1) holds the key colour, blue, so the white form shows there.
  EXPECT_EQ(Shown(0, 1), clWhite);
  EXPECT_EQ(Shown(0, 0), clRed);
  FImage->SetTransparent(false);
  EXPECT_EQ(Shown(0, 1), clBlue);
}

TEST_F(ImageTest, AutoSizeTakesThePictureSizeWhenItChanges) {
  FImage->SetBounds(0, 0, 600, 600);
  FImage->SetAutoSize(true);
  // AutoSize with nothing loaded keeps the size set before.
  EXPECT_EQ(FImage->Width(), 600);  // nothing loaded: the size stays
  TBitmap picture(320, 200);
  FImage->Picture()->SetGraphic(&picture);
  EXPECT_EQ(FImage->BoundsRect(), Rect(0, 0, 320, 200));
  // The cast holds only while the picture holds a TBitmap, as set just above. Resizing the graphic
  // itself also resizes the image.
  static_cast<TBitmap*>(FImage->Picture()->Graphic())->SetSize(50, 70);
  EXPECT_EQ(FImage->BoundsRect(), Rect(0, 0, 50, 70));

  FImage->SetAutoSize(false);
  FImage->Picture()->SetGraphic(&picture);
  // With AutoSize off, a 320x200 picture leaves the bounds at 50x70.
  EXPECT_EQ(FImage->BoundsRect(), Rect(0, 0, 50, 70));
}

}  // namespace
