/*
 * Checks the button's painted pixels. Cases cover frame colours per frame type and look, the
 * gradient face and how it stretches, and caption placement under ActiveFont. Others cover
 * transparency, caption shadow and highlight passes, the one-pixel shift of the down looks,
 * disabled glyph edges and the shine outline of the active look. Each test picks a look with
 * ShowLook, renders with PaintAlone and compares pixels, resolving system colours first because a
 * rendered pixel holds plain RGB. ShineCaption records a plain caption's ink once and builds
 * expected images by stamping that ink at offsets in order.
 */
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "platform/graphics/text/DrawText.h"
#include "platform/graphics/Font.h"
#include "tests/unit/controls/ShineFixture.h"

namespace {

// A system colour such as clBtnFace equals a painted pixel only after ColorToRGB resolves it.
TColor Rgb(TColor c) { return ColorToRGB(c); }

struct Probe {
  TPoint at;
  TColor color;
};

// Each failure names its coordinate, so one bad probe is easy to find among many.
void ExpectPixels(const TBitmap& b, const std::vector<Probe>& probes) {
  for (const Probe& p : probes)
    EXPECT_EQ(b.GetPixel(p.at.X, p.at.Y), Rgb(p.color)) << "at (" << p.at.X << ", " << p.at.Y << ")";
}

TEST_F(ShineTest, FramesOfEachTypeUpAndDown) {
  struct Case {
    const char* name;
    TFrameType type;
    TShineDrawState look;
    std::vector<Probe> probes;
  };
  // 25 x 25: the last row and column are 24.
  const Case cases[] = {
      {"default, up", ftNormalFrame, sdUp,
       {{{0, 0}, clBtnHighlight}, {{10, 0}, clBtnHighlight}, {{0, 23}, clBtnHighlight}, {{23, 0}, clBtnHighlight},
        {{23, 10}, clBtnShadow}, {{10, 23}, clBtnShadow}, {{23, 23}, clBtnShadow},
        {{24, 10}, clWindowFrame}, {{10, 24}, clWindowFrame}, {{24, 24}, clWindowFrame},
        // LineTo leaves out its end points: these two corners keep the face.
        {{24, 0}, clBtnFace}, {{0, 24}, clBtnFace}, {{12, 12}, clBtnFace}, {{1, 1}, clBtnFace}}},
      {"default, pressed", ftNormalFrame, sdActiveDown,
       {{{0, 0}, clWindowFrame}, {{10, 0}, clWindowFrame}, {{0, 10}, clWindowFrame},
        {{1, 1}, clBtnShadow}, {{10, 1}, clBtnShadow}, {{1, 10}, clBtnShadow},
        {{24, 24}, clBtnHighlight}, {{10, 24}, clBtnHighlight}, {{24, 10}, clBtnHighlight},
        {{12, 12}, clBtnHighlight}, {{2, 2}, clBtnHighlight}}},
      {"flat, up", ftFlatFrame, sdUp,
       {{{0, 0}, clBtnHighlight}, {{10, 0}, clBtnHighlight}, {{24, 24}, clBtnShadow}, {{24, 10}, clBtnShadow},
        {{10, 24}, clBtnShadow}, {{23, 23}, clBtnFace}}},
      {"flat, down", ftFlatFrame, sdDown,
       {{{0, 0}, clBtnShadow}, {{0, 10}, clBtnShadow}, {{24, 24}, clBtnHighlight}, {{1, 1}, clBtnHighlight}}},
      // The outer ring is the up set's dark shadow even in the down looks.
      {"enclosed, up", ftEnclosedFrame, sdUp,
       {{{0, 0}, clWindowFrame}, {{24, 0}, clWindowFrame}, {{0, 24}, clWindowFrame}, {{24, 24}, clWindowFrame},
        {{1, 1}, clBtnHighlight}, {{10, 1}, clBtnHighlight}, {{23, 23}, clBtnShadow}, {{23, 10}, clBtnShadow},
        {{2, 2}, clBtnFace}}},
      {"enclosed, down", ftEnclosedFrame, sdDown,
       {{{0, 0}, clWindowFrame}, {{24, 12}, clWindowFrame}, {{12, 24}, clWindowFrame}, {{24, 24}, clWindowFrame},
        {{1, 1}, clBtnShadow}, {{23, 23}, clBtnHighlight}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProbeShine b(nullptr);
    // The pressed set's dark shadow is made red first. Enclosed frames keep it red while painting,
    // which shows their outer ring comes from the up set. The other types get clWindowFrame back
    // before PaintAlone, so their pressed probes see the default.
    b.PressedColors()->SetDarkShadow(clRed);
    b.SetFrameType(c.type);
    b.ShowLook(c.look);
    if (c.type != ftEnclosedFrame) b.PressedColors()->SetDarkShadow(clWindowFrame);
    ExpectPixels(*b.PaintAlone(), c.probes);
  }
}

TEST_F(ShineTest, UpFrameOffShowsAFrameOnlyUnderThePointer) {
  FButton->SetUpFrame(false);
  // With UpFrame off, the corner shows the face colour when up, and the highlight edge appears
  // once the look is active.
  EXPECT_EQ(FButton->PaintAlone()->GetPixel(0, 0), Rgb(clBtnFace));
  FButton->ShowLook(sdActiveUp);
  EXPECT_EQ(FButton->PaintAlone()->GetPixel(0, 0), Rgb(clBtnHighlight));
}

TEST_F(ShineTest, GradientRampValuesAndDirection) {
  struct Case {
    bool vertical;
    TColor from, to;
    // Channels at i = 1 and i = 128.
    TColor at1, at128;
  } const cases[] = {
      {false, RGB(0, 100, 0), RGB(100, 0, 255), RGB(0, 100, 1), RGB(50, 50, 128)},
      {true, RGB(255, 0, 100), RGB(0, 255, 0), RGB(254, 1, 100), RGB(127, 128, 50)},
  };
  // The expected values agree with from + (to - from) * i / 255 truncated toward zero. For
  // example, horizontal green at i = 128 is 100 + (-12800 / 255) = 100 - 50 = 50, and vertical red
  // at i = 1 is 255 - 1 = 254.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vertical ? "vertical" : "horizontal");
    TProbeShine b(nullptr);
    // 256 pixels along the ramp give one pixel per step; with UpFrame off, pixel 1 across is face
    // rather than frame.
    b.SetBounds(0, 0, c.vertical ? 3 : 256, c.vertical ? 256 : 3);
    b.SetUpFrame(false);
    b.Colors()->SetColor(c.from);
    b.Colors()->SetGradColor(c.to);
    b.Colors()->SetGradVertical(c.vertical);
    b.Colors()->SetGradation(true);
    auto out = b.PaintAlone();
    auto at = [&](int i) { return c.vertical ? out->GetPixel(1, i) : out->GetPixel(i, 1); };
    EXPECT_EQ(at(0), c.from);
    EXPECT_EQ(at(1), c.at1);
    EXPECT_EQ(at(128), c.at128);
    EXPECT_EQ(at(255), c.to);
  }
}

// Stretched over any size, each face pixel shows a ramp value from the part of the ramp that
// falls on it. Red runs 0 to 255 and blue 255 to 0, so a pixel's red is its ramp index.
TEST_F(ShineTest, GradientStretchesOverAnyWidth) {
  struct Case {
    bool vertical;
    int size;
  } const cases[] = {{false, 10}, {false, 100}, {false, 600}, {true, 37}, {true, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.vertical ? "vertical " : "horizontal ") << c.size);
    TProbeShine b(nullptr);
    b.SetBounds(0, 0, c.vertical ? 3 : c.size, c.vertical ? c.size : 3);
    b.SetUpFrame(false);
    b.Colors()->SetColor(RGB(0, 7, 255));
    b.Colors()->SetGradColor(RGB(255, 7, 0));
    b.Colors()->SetGradVertical(c.vertical);
    b.Colors()->SetGradation(true);
    auto out = b.PaintAlone();
    int previous = 0;
    // Pixel x covers ramp positions from x * 256 / size to (x + 1) * 256 / size, and the bounds
    // allow one step of rounding either way. For size 10 and x = 3, i must be at least 76 - 1 = 75
    // and at most (1024 + 9) / 10 = 103.
    for (int x = 0; x < c.size; ++x) {
      const TColor p = c.vertical ? out->GetPixel(1, x) : out->GetPixel(x, 1);
      const int i = GetRValue(p);
      ASSERT_EQ(GetBValue(p), 255 - i) << x;
      ASSERT_EQ(GetGValue(p), 7) << x;
      // Along the face the index never goes down.
      ASSERT_GE(i, previous) << x;
      ASSERT_GE(i + 1, x * 256 / c.size) << x;
      ASSERT_LE(i, ((x + 1) * 256 + c.size - 1) / c.size) << x;
      previous = i;
    }
    // The whole ramp is spread: with room for every step, the ends show its ends.
    if (c.size >= 256) {
      EXPECT_EQ(c.vertical ? out->GetPixel(1, 0) : out->GetPixel(0, 1), RGB(0, 7, 255));
      EXPECT_EQ(previous, 255);
    }
    // The other direction is even.
    const TPoint a = c.vertical ? Point(0, c.size - 1) : Point(c.size - 1, 0);
    const TPoint z = c.vertical ? Point(2, c.size - 1) : Point(c.size - 1, 2);
    // The first and last pixel across the final step must match.
    EXPECT_EQ(out->GetPixel(a.X, a.Y), out->GetPixel(z.X, z.Y));
  }
}

// The caption of the active looks is measured with ActiveFont: a larger one widens the
// content, which moves the centred glyph left.
TEST_F(ShineTest, ALargerActiveFontMovesCaptionAndGlyph) {
  TProbeShine& b = *FButton;
  // With the frames off and aiNormal, only the red dot and the black ink stand out from the white
  // face.
  b.SetBounds(0, 0, 120, 40);
  b.SetUpFrame(false);
  b.SetActiveFrame(false);
  b.SetActiveImage(aiNormal);
  b.Colors()->SetColor(clWhite);
  b.Font()->SetColor(clBlack);
  b.ActiveFont()->SetColor(clBlack);
  b.SetCaption("Hx");
  auto glyph = GlyphWith(3, 3, clOlive, {{{1, 1}, clRed}});
  b.SetGlyph(glyph.get());
  // Where the red dot and the caption's ink show.
  struct Seen {
    int dot = -1, inkLeft = 1000, inkRight = -1;
  };
  // Scans the whole 120 x 40 image; dot keeps the last red column seen, and the ink values keep
  // the leftmost and rightmost black columns.
  auto look = [&] {
    auto out = b.PaintAlone();
    Seen seen;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x) {
        if (out->GetPixel(x, y) == clRed) seen.dot = x;
        if (out->GetPixel(x, y) == clBlack) seen.inkLeft = std::min(seen.inkLeft, x), seen.inkRight = std::max(seen.inkRight, x);
      }
    return seen;
  };
  // Measures "Hx" with the given font on a scratch canvas, giving the width the layout should use.
  auto measured = [&](TFont* font) {
    TBitmap probe(1, 1);
    probe.Canvas()->SetFont(font);
    TRect r = Rect(0, 0, 120, 0);
    DrawText(probe.Canvas()->Handle(), "Hx", r, DT_CALCRECT);
    return r.Width();
  };
  // Content: glyph, Spacing 4, caption; centred; the dot is the glyph's middle column.
  auto dotAt = [&](TFont* font) { return (120 - (3 + 4 + measured(font))) / 2 + 1; };

  // For example, a 14-pixel caption would give (120 - (3 + 4 + 14)) / 2 + 1 = 49 + 1 = 50 for the
  // dot.
  const Seen up = look();
  EXPECT_EQ(up.dot, dotAt(b.Font()));
  b.ShowLook(sdActiveUp);
  const Seen sameSize = look();
  // With equal font sizes, the active look puts the glyph and caption where the up look did.
  EXPECT_EQ(sameSize.dot, up.dot);
  EXPECT_EQ(sameSize.inkLeft, up.inkLeft);

  // Doubling ActiveFont's size widens only the active caption; the ASSERT stops the test if the
  // font did not actually grow.
  b.ActiveFont()->SetSize(b.Font()->Size() * 2);
  ASSERT_GT(measured(b.ActiveFont()), measured(b.Font()));
  const Seen larger = look();
  EXPECT_EQ(larger.dot, dotAt(b.ActiveFont()));
  EXPECT_LT(larger.dot, up.dot);
  EXPECT_GT(larger.inkRight - larger.inkLeft, up.inkRight - up.inkLeft);
  // Back under the plain font once the pointer has gone.
  b.MouseLeave({}, 200, 200);
  // After the leave at (200, 200), outside the 120 x 40 button, the dot returns to its up
  // position.
  EXPECT_EQ(look().dot, up.dot);
}

TEST_F(ShineTest, TransparentPaintsNoFace) {
  FButton->SetTransparent(true);
  FButton->Colors()->SetGradation(true);
  FButton->SetUpFrame(false);
  // PaintAlone's argument is the colour beneath the button; with Transparent set, every pixel
  // keeps it even though gradation is on.
  auto out = FButton->PaintAlone(clLime);
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 25; ++x) ASSERT_EQ(out->GetPixel(x, y), clLime) << x << "," << y;
  // The frame is still drawn, straight on the target.
  FButton->SetUpFrame(true);
  out = FButton->PaintAlone(clLime);
  EXPECT_EQ(out->GetPixel(0, 0), Rgb(clBtnHighlight));
  // The frame edge is painted over the lime, while the middle stays lime.
  EXPECT_EQ(out->GetPixel(12, 12), clLime);
}

// Caption passes on a white face without a frame: the pixels the plain caption covers, moved
// by each pass in turn.
class ShineCaption : public ShineTest {
 protected:
  void SetUp() override {
    // The width of 60 leaves room for the caption; no frame and a white face mean black ink is the
    // only thing to record.
    FButton->SetBounds(0, 0, 60, 25);
    FButton->SetUpFrame(false);
    FButton->Colors()->SetColor(clWhite);
    FButton->Font()->SetColor(clBlack);
    FButton->SetCaption("Hx");
    auto plain = FButton->PaintAlone();
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 60; ++x)
        if (plain->GetPixel(x, y) == clBlack) FInk.insert({x, y});
    ASSERT_FALSE(FInk.empty());
  }
  std::unique_ptr<TBitmap> Expected(const std::vector<std::tuple<TColor, int, int>>& passes) {
    auto b = std::make_unique<TBitmap>(60, 25);
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 60; ++x) b->SetPixel(x, y, clWhite);
    // Passes are stamped in the order given, so a later pass overwrites an earlier one wherever
    // they overlap.
    for (auto [color, dx, dy] : passes)
      for (auto [x, y] : FInk) b->SetPixel(x + dx, y + dy, Rgb(color));
    return b;
  }
  // The ASSERT stops at the first differing pixel rather than reporting hundreds.
  void ExpectSame(const TBitmap& got, const TBitmap& want) {
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 60; ++x) ASSERT_EQ(got.GetPixel(x, y), want.GetPixel(x, y)) << x << "," << y;
  }
  std::set<std::pair<int, int>> FInk;
};

TEST_F(ShineCaption, ShadowThenHighlightThenFontColour) {
  struct Case {
    const char* name;
    TColor shadow, highlight;
    std::vector<std::tuple<TColor, int, int>> passes;
  } const cases[] = {
      {"shadow", clRed, clNone, {{clRed, 1, 1}, {clBlack, 0, 0}}},
      {"highlight", clNone, clBlue, {{clBlue, -1, -1}, {clBlack, 0, 0}}},
      {"both", clRed, clBlue, {{clRed, 1, 1}, {clBlue, -1, -1}, {clBlack, 0, 0}}},
  };
  // The font colour pass comes last, so black wins wherever the shadow at +1, +1 or the highlight
  // at -1, -1 overlaps the ink. In "both", the highlight also covers the shadow.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FButton->SetFontShadow(c.shadow);
    FButton->SetFontHighlight(c.highlight);
    ExpectSame(*FButton->PaintAlone(), *Expected(c.passes));
  }
}

TEST_F(ShineCaption, DisabledCaptionUsesTheDisabledColoursOnly) {
  FButton->SetFontShadow(clRed);
  FButton->SetFontHighlight(clBlue);
  FButton->SetDisabledHighlight(clLime);
  FButton->SetDisabledShadow(clNavy);
  FButton->ShowLook(sdDisabled);
  // Disabled means DisabledHighlight at +1, +1, then DisabledShadow at 0, 0; the FontShadow and
  // FontHighlight set above leave no trace.
  ExpectSame(*FButton->PaintAlone(), *Expected({{clLime, 1, 1}, {clNavy, 0, 0}}));
}

TEST_F(ShineCaption, DownLooksMoveGlyphAndCaptionOnePixel) {
  auto glyph = GlyphOf({{clRed, clRed}, {clFuchsia, clRed}});
  FButton->SetGlyph(glyph.get());
  FButton->SetActiveImage(aiNormal);
  // The pressed face is made white like the up face and the frames are turned off, so position is
  // the only difference left.
  FButton->PressedColors()->SetColor(clWhite);
  FButton->SetDownFrame(false);
  FButton->SetActiveFrame(false);
  auto up = FButton->PaintAlone();
  for (TShineDrawState look : {sdDown, sdActiveDown}) {
    TProbeShine& b = *FButton;
    b.ShowLook(look);
    // The active font draws in another colour; give it the plain one.
    b.ActiveFont()->SetColor(clBlack);
    auto down = b.PaintAlone();
    // The bounds stop at 24 and 59, so x + 1 and y + 1 stay inside the 60 x 25 image.
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 59; ++x) ASSERT_EQ(down->GetPixel(x + 1, y + 1), up->GetPixel(x, y)) << x << "," << y;
  }
}

TEST_F(ShineTest, DisabledDefaultGlyphPaintsOnlyItsEdgesInBothColours) {
  // The edge image is white only at (0, 0); the glyph sits at (10, 11).
  auto glyph = GlyphOf({{clRed, clFuchsia, clFuchsia, clFuchsia},
                        {clFuchsia, clFuchsia, clFuchsia, clFuchsia},
                        {clFuchsia, clFuchsia, clFuchsia, clFuchsia}});
  FButton->SetGlyph(glyph.get());
  FButton->SetDisabledHighlight(clLime);
  FButton->SetDisabledShadow(clBlue);
  FButton->Colors()->SetColor(clWhite);
  FButton->ShowLook(sdDisabled);
  auto out = FButton->PaintAlone();
  // The 2-pixel border holding the frame is skipped. The glyph sits at (25 - 4) / 2 = 10 and (25 -
  // 3) / 2 = 11. Its single edge pixel gives the shadow at (10, 11) and the highlight one pixel
  // down and right, at (11, 12).
  for (int y = 2; y < 23; ++y)
    for (int x = 2; x < 23; ++x) {
      const TColor want = x == 10 && y == 11 ? clBlue : x == 11 && y == 12 ? clLime : clWhite;
      ASSERT_EQ(out->GetPixel(x, y), want) << x << "," << y;
    }
}

TEST_F(ShineTest, ActiveLookDrawsTheShineEffectTransparently) {
  // A red dot in a 3 x 3 olive glyph at (11, 11): the plus of the outline shows under the
  // pointer, the olive background never does.
  auto glyph = GlyphWith(3, 3, clOlive, {{{1, 1}, clRed}});
  FButton->SetGlyph(glyph.get());
  auto up = FButton->PaintAlone();
  // (25 - 3) / 2 = 11 puts the glyph's top-left at (11, 11), so the dot lands at (12, 12).
  EXPECT_EQ(up->GetPixel(12, 12), clRed);
  EXPECT_EQ(up->GetPixel(11, 11), Rgb(clBtnFace));
  EXPECT_EQ(up->GetPixel(12, 11), Rgb(clBtnFace));
  FButton->ShowLook(sdActiveUp);
  auto active = FButton->PaintAlone();
  EXPECT_EQ(active->GetPixel(12, 12), clRed);
  // The pixel above the dot takes ShineColor, clYellow by default, while the diagonal corner of
  // the plus stays face.
  EXPECT_EQ(active->GetPixel(12, 11), clYellow);
  EXPECT_EQ(active->GetPixel(11, 11), Rgb(clBtnFace));
}

}  // namespace
