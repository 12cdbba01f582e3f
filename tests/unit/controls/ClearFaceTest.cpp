// The face build: captions on any transparent colour, caption placement, the pressed face of
// a bevelled push button and the faces of an empty control.
#include <set>
#include <vector>

#include "ClearFixture.h"
#include "controls/ClearColors.h"
#include "platform/graphics/text/DrawText.h"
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

// Without picture or caption the faces hold only what the key paints: nothing where a pixel
// can hold the key, the whole face where it cannot (a system colour matches no pixel).
TEST_F(ClearFace, BlankControlsRegionDependsOnWhetherAPixelCanHoldTheKey) {
  const TRegion whole = RegionOf({Rect(0, 0, 40, 30)});
  const TRegion nothing = RegionOf({Rect(-3000, -3000, -2999, -2999)});
  struct Case {
    TColor key;
    bool bevel;
    bool painted;
  } const cases[] = {
      {clFuchsia, false, false},
      {clFuchsia, true, false},
      {clBtnFace, false, true},
      {clBtnFace, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << std::hex << c.key << (c.bevel ? ", bevel" : ""));
    auto* control = Add(new TClearControl(FForm.get()), FForm.get(), Bounds(10, 10, 40, 30));
    control->SetAutoSize(false);
    control->SetOptions(c.bevel ? TTransImgOptions{sioBorderAndShadow} : TTransImgOptions{});
    control->SetTransColor(c.key);
    control->SetBounds(10, 10, 40, 30);
    Application->ProcessMessages();
    EXPECT_TRUE(*control->NormalRgn() == (c.painted ? whole : TRegion()));
    if (c.bevel) {
      EXPECT_TRUE(*control->PressedRgn() == (c.painted ? whole : TRegion()));
    }
    EXPECT_TRUE(WindowRegion(control) == (c.painted ? whole : nothing));
    EXPECT_TRUE(PixelsOtherThan(*control->NormalImage(), c.key) == (c.painted ? whole : TRegion()));
    delete control;
  }
}

TEST_F(ClearFace, FacesWithoutPictureOrCaptionFollowEverySizeAndPaintAsTheirPixels) {
  auto* panel = Add(new TClearPanel(FForm.get()), FForm.get(), Bounds(0, 0, 50, 30));
  panel->SetAutoSize(false);
  panel->SetOptions({sioHotTrackImage, sioDisableImage});
  // Painting without asking for the face first, then the face's own pixels drawn.
  auto painted = Filled(60, 40, clWhite);
  panel->Perform(WM_PAINT, DCParam(painted->Canvas()->Handle()), 0);
  auto drawn = Filled(60, 40, clWhite);
  drawn->Canvas()->Draw(0, 0, const_cast<TBitmap*>(panel->NormalImage()));
  EXPECT_TRUE(PixelsOtherThan(*painted, clWhite) == RegionOf({Rect(0, 0, 50, 30)}));
  EXPECT_TRUE(PixelsOtherThan(*painted, clFuchsia) == PixelsOtherThan(*drawn, clFuchsia));

  panel->SetBounds(0, 0, 60, 40);
  for (const TBitmap* face : {panel->NormalImage(), panel->HotImage(), panel->DisabledImage()}) {
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->Width(), 60);
    EXPECT_EQ(face->Height(), 40);
    EXPECT_EQ(face->TransparentColor(), clFuchsia);
    EXPECT_EQ(ColoursOf(*face), std::set<TColor>{clFuchsia});
  }
  // A caption paints; without it the faces are blank again, at the size of the moment.
  panel->Font()->SetColor(clRed);
  panel->SetCaption("A");
  EXPECT_EQ(ColoursOf(*panel->NormalImage()).count(clRed), 1u);
  EXPECT_FALSE(panel->NormalRgn()->IsEmpty());
  panel->SetBounds(0, 0, 70, 40);
  panel->SetCaption("");
  EXPECT_EQ(panel->NormalImage()->Width(), 70);
  EXPECT_EQ(ColoursOf(*panel->NormalImage()), std::set<TColor>{clFuchsia});
  EXPECT_TRUE(panel->NormalRgn()->IsEmpty());
  panel->SetOptions({});
  EXPECT_EQ(panel->HotImage(), nullptr);
  EXPECT_EQ(panel->DisabledImage(), nullptr);
}

// A 20 by 20 bevelled control with a bsSingle border around a 4 by 4 red square: the base
// image is 16 by 16 and lands at (2, 2), so the red square covers (8, 8) to (11, 11).
class BevelFaces : public ClearTest {
 protected:
  static constexpr TColor Face = RGB(100, 100, 100), Shadow = RGB(100, 80, 120), Light = RGB(250, 250, 250);
  void SetUp() override { NewForm(100, 100); }
  TClearControl* Bevelled(TTransBtnStyle style, TColor key = clFuchsia, TColor light = Light) {
    auto* c = new TClearControl(FForm.get());
    c->SetAutoSize(false);
    Add(c, FForm.get(), Bounds(0, 0, 20, 20));
    c->SetOptions({sioBorderAndShadow, sioHotTrackImage});
    c->SetStyle(style);
    c->SetColor(Face);
    c->SetShadowColor(Shadow);
    c->SetLightColor(light);
    c->SetHotLightDepth(100);
    // The bottom-left pixel makes the key the transparent colour.
    auto picture = Filled(6, 6, key);
    picture->Canvas()->Brush()->SetColor(clRed);
    picture->Canvas()->FillRect(Rect(1, 1, 5, 5));
    c->Picture()->SetGraphic(picture.get());
    EXPECT_EQ(c->TransparentColor(), key);
    return c;
  }
};

TEST_F(BevelFaces, EachStyleComposesItsFacesFromShadowHaloRingAndPicture) {
  enum TFace { Rest, Hot, Pressed };
  struct Probe {
    int x, y;
    TColor color;
  };
  const TColor key = clFuchsia, red = clRed, hotRed = RGB(255, 100, 100);
  const TColor hotRing = LightenColor(Face, 50), hotShadow = LightenColor(Shadow, 25);
  struct Case {
    const char* name;
    TTransBtnStyle style;
    TFace face;
    std::vector<Probe> probes;
  } const cases[] = {
      // Shadow to the lower right, a light halo, the ring, the picture.
      {"push, rest", sbsPushBtn, Rest,
       {{9, 9, red}, {7, 7, Face}, {6, 6, Light}, {6, 12, Light}, {14, 10, Shadow}, {14, 13, Shadow}, {15, 10, key},
        {5, 5, key}}},
      // The hot face lightens the picture by the depth, the ring by half and the shadow by a
      // quarter of it; the halo keeps the light colour.
      {"push, hot", sbsPushBtn, Hot,
       {{9, 9, hotRed}, {7, 7, hotRing}, {6, 6, Light}, {14, 10, hotShadow}, {15, 10, key}}},
      // Pressed: a darker shadow to the upper left, a darker ring, the picture one pixel on.
      {"push, pressed", sbsPushBtn, Pressed,
       {{10, 10, red}, {8, 8, DarkenColor(Face, 32)}, {14, 13, DarkenColor(Face, 32)}, {7, 9, DarkenColor(Shadow, 64)},
        {12, 7, DarkenColor(Shadow, 64)}, {6, 6, key}, {15, 10, key}}},
      // A drop shadow three pixels down and right, no halo.
      {"float, rest", sbsFloatBtn, Rest,
       {{9, 9, red}, {7, 7, Face}, {13, 12, Face}, {6, 6, key}, {14, 11, Shadow}, {15, 14, Shadow}, {13, 13, Shadow},
        {16, 14, key}}},
      {"float, hot", sbsFloatBtn, Hot, {{9, 9, hotRed}, {7, 7, hotRing}, {15, 14, hotShadow}}},
      // Pressed, the float button loses its shadow and keeps its ring colour.
      {"float, pressed", sbsFloatBtn, Pressed,
       {{10, 10, red}, {8, 8, Face}, {14, 13, Face}, {7, 7, key}, {15, 14, key}}},
      // The image style draws the ring alone.
      {"image, rest", sbsImage, Rest,
       {{9, 9, red}, {7, 7, Face}, {13, 12, Face}, {6, 6, key}, {14, 12, key}, {15, 14, key}}},
      {"image, hot", sbsImage, Hot, {{9, 9, hotRed}, {7, 7, hotRing}, {6, 6, key}, {15, 14, key}}},
      // Built with the darker ring, but never shifted.
      {"image, pressed", sbsImage, Pressed,
       {{8, 8, red}, {7, 7, DarkenColor(Face, 32)}, {13, 12, DarkenColor(Face, 32)}, {14, 12, key}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TClearControl* control = Bevelled(c.style);
    const TBitmap* face = c.face == Rest ? control->NormalImage() : c.face == Hot ? control->HotImage() : control->PressedImage();
    ASSERT_NE(face, nullptr);
    for (const Probe& p : c.probes)
      EXPECT_EQ(face->GetPixel(p.x, p.y), p.color) << "at (" << p.x << ", " << p.y << ")";
    delete control;
  }
}

TEST_F(BevelFaces, ALightColourEqualToTheTransparentOneIsMovedOffIt) {
  struct Case {
    const char* name;
    TColor key, light, halo;
  } const cases[] = {
      {"white on white", clWhite, clWhite, RGB(247, 247, 247)},
      {"dark on dark", RGB(10, 20, 30), RGB(10, 20, 30), RGB(18, 28, 38)},
      {"different", clFuchsia, clWhite, clWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TClearControl* control = Bevelled(sbsPushBtn, c.key, c.light);
    EXPECT_EQ(control->NormalImage()->GetPixel(6, 6), c.halo);
    EXPECT_TRUE(control->NormalRgn()->Contains(6, 6));
    delete control;
  }
}

TEST_F(ClearFace, StretchSpreadsTheOwnPictureOverTheWholeFace) {
  // Red, blue and green quadrants over the magenta key at the bottom left.
  auto picture = Filled(2, 2, clFuchsia);
  picture->SetPixel(0, 0, clRed);
  picture->SetPixel(1, 0, clBlue);
  picture->SetPixel(1, 1, clLime);
  struct Case {
    bool stretch;
    TRegion red, blue, green;
  } const cases[] = {
      {true, RegionOf({Rect(0, 0, 10, 5)}), RegionOf({Rect(10, 0, 20, 5)}), RegionOf({Rect(10, 5, 20, 10)})},
      {false, RegionOf({Rect(9, 4, 10, 5)}), RegionOf({Rect(10, 4, 11, 5)}), RegionOf({Rect(10, 5, 11, 6)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stretch ? "stretched" : "centred");
    auto* control = new TClearControl(FForm.get());
    control->SetAutoSize(false);
    Add(control, FForm.get(), Bounds(0, 0, 20, 10));
    control->SetBorderStyle(bsNone);  // the face is the base image, unmoved
    control->SetStretch(c.stretch);
    control->Picture()->SetGraphic(picture.get());
    const TBitmap& face = *control->NormalImage();
    auto only = [&](TColor color) {
      TRegion r = PixelsOtherThan(face, clFuchsia);
      r.Subtract(PixelsOtherThan(face, color));
      return r;
    };
    EXPECT_TRUE(only(clRed) == c.red);
    EXPECT_TRUE(only(clBlue) == c.blue);
    EXPECT_TRUE(only(clLime) == c.green);
    TRegion all = c.red;
    all.Union(c.blue);
    all.Union(c.green);
    EXPECT_TRUE(*control->NormalRgn() == all);
    delete control;
  }
}

}  // namespace
