// Auto size and the control's own picture.
#include "ClearFixture.h"
#include "platform/graphics/text/DrawText.h"

namespace {

class ClearAutoSize : public ClearTest {
 protected:
  void SetUp() override { NewForm(600, 500); }
};

TEST_F(ClearAutoSize, SizeComesFromCaptionPictureAndBorder) {
  auto* button = Add(new TClearButton(FForm.get()), FForm.get(), Bounds(0, 0, 100, 100));
  button->AutoSizeArrange();
  EXPECT_EQ(button->Width(), 24);  // 16 + 8 by 8 + 8
  EXPECT_EQ(button->Height(), 16);

  auto* panel = Add(new TClearPanel(FForm.get()), FForm.get(), Bounds(0, 0, 100, 100));
  panel->AutoSizeArrange();
  EXPECT_EQ(panel->Width(), 20);
  EXPECT_EQ(panel->Height(), 12);
  // The children count only when the size changes anyway.
  Add(new TSolidBlock(FForm.get(), clRed), panel, Bounds(250, 150, 50, 50));
  panel->AutoSizeArrange();
  EXPECT_EQ(panel->Width(), 20);
  panel->SetCaption("x");
  EXPECT_EQ(panel->Width(), 300);
  EXPECT_EQ(panel->Height(), 200);

  // A 64 by 64 picture and a caption of 40 by 16 give 72 by 72.
  auto* pictured = Add(new TClearButton(FForm.get()), FForm.get(), Bounds(0, 0, 10, 10));
  pictured->Font()->SetHeight(-16);
  pictured->SetCaption("Wide");
  TBitmap probe;
  probe.Canvas()->SetFont(pictured->Font());
  TRect text = Rect(0, 0, 1000, 1000);
  DrawText(probe.Canvas()->Handle(), "Wide", text, DT_CALCRECT);
  ASSERT_TRUE(text.Right <= 64 && text.Bottom <= 64);
  auto picture = Filled(64, 64, clBlue);
  pictured->Picture()->SetGraphic(picture.get());
  EXPECT_EQ(pictured->Width(), 72);
  EXPECT_EQ(pictured->Height(), 72);

  // A button stops at 320, a panel does not.
  auto big = Filled(400, 350, clBlue);
  pictured->Picture()->SetGraphic(big.get());
  EXPECT_EQ(pictured->Width(), 320);
  EXPECT_EQ(pictured->Height(), 320);
  panel->Picture()->SetGraphic(big.get());
  EXPECT_EQ(panel->Width(), 404);
  EXPECT_EQ(panel->Height(), 354);

  // Off: nothing changes the size any more.
  panel->SetAutoSize(false);
  panel->SetCaption("a much longer caption");
  panel->Picture()->SetGraphic(picture.get());
  EXPECT_EQ(panel->Width(), 404);
}

TEST_F(ClearAutoSize, BitmapBringsItsTransparentColourAndClearingRestoresMagenta) {
  auto* button = Add(new TClearButton(FForm.get()), FForm.get(), Bounds(0, 0, 10, 10));
  auto picture = Filled(8, 8, clBlue);
  picture->SetPixel(0, 7, clWhite);  // the bottom-left pixel
  button->Picture()->SetGraphic(picture.get());
  EXPECT_EQ(button->TransparentColor(), clWhite);
  // Setting it writes it into the bitmap, from which the next change reads it back.
  button->SetTransColor(clBlue);
  EXPECT_EQ(static_cast<TBitmap*>(button->Picture()->Graphic())->TransparentColor(), clBlue);
  EXPECT_EQ(button->TransparentColor(), clBlue);
  button->Picture()->SetGraphic(nullptr);
  EXPECT_EQ(button->TransparentColor(), clFuchsia);
}

// Applying the size fails: the message gains the place.
class TFailingSize : public TClearButton {
 public:
  using TClearButton::TClearButton;

 protected:
  void DoAutoSizeArrange(int, int) override { throw EInvalidOperation("no room"); }
};

TEST_F(ClearAutoSize, ExceptionsNameTheAutoSize) {
  auto* button = new TFailingSize(FForm.get());
  button->SetBounds(0, 0, 10, 10);
  // Placing it takes the auto size that its font asked for before it had a parent.
  try {
    button->SetParent(FForm.get());
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "no room at AutoSizeArrange");
  }
  EXPECT_EQ(button->Parent(), FForm.get());
  try {
    button->AutoSizeArrange();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "no room at AutoSizeArrange");
  }
  EXPECT_EQ(button->Width(), 10);
}

}  // namespace
