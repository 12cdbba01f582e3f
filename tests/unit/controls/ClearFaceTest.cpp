// The face build: captions on any transparent colour, caption placement, the pressed face of
// a bevelled push button and the faces of an empty control.
#include <set>

#include "ClearFixture.h"
#include "controls/ClearColors.h"
#include "platform/graphics/DrawText.h"
#include "platform/graphics/Font.h"

namespace {

std::set<TColor> ColoursOf(const TBitmap& b) {
  std::set<TColor> colours;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) colours.insert(b.GetPixel(x, y));
  return colours;
}

class ClearFace : public ClearTest {
 protected:
  void SetUp() override { NewForm(300, 200); }
  // A control without options, size limit or auto size, captioned in red.
  TClearControl* Captioned(const char* caption, TRect bounds) {
    auto* c = Add(new TClearControl(FForm.get()), FForm.get(), bounds);
    c->SetAutoSize(false);
    c->Font()->SetColor(clRed);
    c->SetCaption(caption);
    return c;
  }
};

TEST_F(ClearFace, CaptionEndsInTheFontColourWhateverTheTransparentColour) {
  for (TColor key : {clWhite, clBlack, clFuchsia}) {
    TClearControl* c = Captioned("Wide", Bounds(0, 0, 100, 40));
    c->SetTransColor(key);
    EXPECT_EQ(ColoursOf(*c->NormalImage()), (std::set<TColor>{key, clRed})) << key;
    EXPECT_FALSE(c->NormalRgn()->IsEmpty());
    delete c;
  }
}

TEST_F(ClearFace, CentredCaptionOfFortyPixelsLandsAtTwentyEight) {
  TClearControl* centred = Captioned("Wide", Bounds(0, 0, 100, 40));
  centred->Font()->SetHeight(-16);
  TBitmap probe;
  probe.Canvas()->SetFont(centred->Font());
  TRect r = Rect(0, 0, 0, 0);
  DrawText(probe.Canvas()->Handle(), "Wide", r, DT_CALCRECT);
  ASSERT_EQ(r.Right + 1, 40) << "the caption bitmap must be 40 pixels wide for this example";
  TClearControl* placed = Captioned("Wide", Bounds(0, 50, 100, 40));
  placed->Font()->SetHeight(-16);
  placed->SetCaptionTop(centred->CaptionTop());
  placed->SetCaptionLeft(28);
  EXPECT_TRUE(PixelsOtherThan(*centred->NormalImage(), clFuchsia) == PixelsOtherThan(*placed->NormalImage(), clFuchsia));
  placed->SetCaptionLeft(29);
  EXPECT_FALSE(PixelsOtherThan(*centred->NormalImage(), clFuchsia) == PixelsOtherThan(*placed->NormalImage(), clFuchsia));
}

TEST_F(ClearFace, PressedPushButtonShiftsThePictureWithADarkerRing) {
  // A red square on magenta: the bottom-left pixel makes magenta the transparent colour.
  auto picture = Filled(10, 10, clFuchsia);
  picture->Canvas()->Brush()->SetColor(clRed);
  picture->Canvas()->FillRect(Rect(2, 2, 8, 8));
  auto* button = Add(new TClearButton(FForm.get()), FForm.get(), Bounds(0, 0, 10, 10));
  button->Picture()->SetGraphic(picture.get());
  ASSERT_EQ(button->Width(), 24);  // the empty caption's 16 by 8 and the bevel's allowance
  ASSERT_EQ(button->Height(), 18);
  ASSERT_EQ(button->TransparentColor(), clFuchsia);

  TRegion rest = PixelsOtherThan(*button->NormalImage(), clFuchsia);
  TRegion red = rest;
  red.Subtract(PixelsOtherThan(*button->NormalImage(), clRed));
  TRegion pressedRed = PixelsOtherThan(*button->PressedImage(), clFuchsia);
  pressedRed.Subtract(PixelsOtherThan(*button->PressedImage(), clRed));
  // Centred in the 20 by 14 base, which sits at (2, 2) at rest.
  EXPECT_TRUE(red == RegionOf({Rect(9, 6, 15, 12)}));
  red.Offset(1, 1);
  EXPECT_TRUE(pressedRed == red);
  // The ring just left of the red square, at rest and pressed.
  EXPECT_EQ(button->NormalImage()->GetPixel(8, 8), ColorToRGB(clBtnFace));
  EXPECT_EQ(button->PressedImage()->GetPixel(9, 9), DarkenColor(clBtnFace, 32));
  // The base regions are the faces' painted pixels.
  EXPECT_TRUE(*button->NormalRgn() == rest);
  EXPECT_TRUE(*button->PressedRgn() == PixelsOtherThan(*button->PressedImage(), clFuchsia));
  // Hot and disabled faces come with the options.
  ASSERT_NE(button->HotImage(), nullptr);
  ASSERT_NE(button->DisabledImage(), nullptr);
  EXPECT_EQ(button->HotImage()->GetPixel(10, 7), LightenColor(clRed, 128));
  EXPECT_EQ(button->DisabledImage()->GetPixel(10, 7), GrayColor(clRed));
  button->SetOptions({sioBorderAndShadow});
  EXPECT_EQ(button->HotImage(), nullptr);
  EXPECT_EQ(button->DisabledImage(), nullptr);
}

TEST_F(ClearFace, LargerPictureIsCentredAndCutOnAllSides) {
  auto picture = Filled(20, 20, clBlue);
  picture->Canvas()->Brush()->SetColor(clRed);
  picture->Canvas()->FillRect(Rect(0, 0, 20, 5));  // a red top band, cut away entirely
  auto* c = Add(new TClearControl(FForm.get()), FForm.get(), Bounds(0, 0, 10, 10));
  c->SetAutoSize(false);
  c->Picture()->SetGraphic(picture.get());
  c->SetBounds(0, 0, 10, 10);
  EXPECT_EQ(ColoursOf(*c->NormalImage()), std::set<TColor>{clBlue});
}

TEST_F(ClearFace, EmptyControlHasTransparentFacesAndAnEmptyBaseRegion) {
  auto* panel = Add(new TClearPanel(FForm.get()), FForm.get(), Bounds(0, 0, 50, 30));
  panel->SetAutoSize(false);
  panel->SetBounds(0, 0, 50, 30);
  EXPECT_EQ(ColoursOf(*panel->NormalImage()), std::set<TColor>{clFuchsia});
  EXPECT_EQ(ColoursOf(*panel->HotImage()), std::set<TColor>{clFuchsia});
  EXPECT_TRUE(panel->NormalRgn()->IsEmpty());
}

}  // namespace
