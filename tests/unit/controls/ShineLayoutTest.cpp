/*
 * Checks where the button places its glyph and caption for each Layout and Margin setting by
 * comparing CalcDrawPosition's output with positions worked out by hand. The fixture sizes the
 * button to 75 x 25 and builds a 16 x 16 olive glyph. It measures text with DrawText on a 1 x 1
 * bitmap's canvas, and that same canvas is passed to CalcDrawPosition, so expected and actual
 * widths come from one font.
 */
#include <string>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/text/DrawText.h"
#include "tests/unit/controls/ShineFixture.h"

namespace {

// A canvas with the default caption font, on which "Up" measures 15 x 13.
class ShineLayout : public ShineTest {
 protected:
  void SetUp() override {
    FButton->SetBounds(0, 0, 75, 25);
    FGlyph = GlyphWith(16, 16, clOlive, {});
  }
  // Measures with DT_CALCRECT in a 1000-wide rectangle so the text never wraps; DrawText shrinks r
  // to the text and the size is read back from it.
  TSize Measure(const std::string& text, unsigned flags = 0) {
    TRect r = Rect(0, 0, 1000, 0);
    DrawText(FCanvasBitmap.Canvas()->Handle(), text, r, DT_CALCRECT | flags);
    return {r.Width(), r.Height()};
  }
  void Place(TPoint& glyph, TRect& text) { FButton->CalcDrawPosition(FCanvasBitmap.Canvas(), glyph, text); }

  // Only this bitmap's canvas is used, for measuring and for placing, so one pixel is enough.
  TBitmap FCanvasBitmap{1, 1};
  std::unique_ptr<TBitmap> FGlyph;
};

TEST_F(ShineLayout, GlyphAndCaptionExamples) {
  ASSERT_EQ(Measure("Up"), (TSize{15, 13})) << "the default face measures differently";
  FButton->SetGlyph(FGlyph.get());
  FButton->SetCaption("Up");
  // Worked for the first case: the content is 16 + Spacing 4 + 15 = 35 wide and is centred at (75
  // - 35) / 2 = 20, so the caption starts at 20 + 16 + 4 = 40. Its top is the glyph's 4 plus (16 -
  // 13) / 2 = 5. With Margin 2 on the right, the glyph sits at 75 - 2 - 16 = 57 and the caption
  // ends 4 before it, at 53. With blGlyphBottom and Margin 1, the glyph is at 25 - 1 - 16 = 8 and
  // the caption ends at 4.
  struct Case {
    TButtonLayout layout;
    int margin;
    TPoint glyph;
    TRect text;
  } const cases[] = {
      {blGlyphLeft, -1, {20, 4}, {40, 5, 55, 18}},
      {blGlyphLeft, 2, {2, 4}, {22, 5, 37, 18}},
      {blGlyphRight, 2, {57, 4}, {38, 5, 53, 18}},
      {blGlyphRight, -1, {39, 4}, {20, 5, 35, 18}},
      // Vertical: box 16 wide, 33 high, taller than the client: (25 - 33) / 2 = -4.
      {blGlyphTop, -1, {29, -4}, {29, 16, 44, 29}},
      {blGlyphBottom, 1, {29, 8}, {29, -9, 44, 4}},
  };
  // Right-to-left reading changes no side: the glyph stays where Layout puts it.
  for (TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
    FButton->SetBiDiMode(mode);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " layout " << c.layout << " margin " << c.margin);
      FButton->SetLayout(c.layout);
      FButton->SetMargin(c.margin);
      TPoint glyph;
      TRect text;
      Place(glyph, text);
      EXPECT_EQ(glyph, c.glyph);
      EXPECT_EQ(text, c.text);
    }
  }
}

TEST_F(ShineLayout, ALoneItemIsCentredWithoutSpacing) {
  FButton->SetSpacing(50);
  TPoint glyph;
  TRect text;
  FButton->SetCaption("Up");
  for (TButtonLayout layout : {blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom}) {
    FButton->SetLayout(layout);
    Place(glyph, text);
    // With no glyph the caption is centred alone, at (75 - 15) / 2 = 30 and (25 - 13) / 2 = 6, and
    // Spacing 50 adds nothing.
    EXPECT_EQ(text, Rect(30, 6, 45, 19));
  }
  FButton->SetCaption("");
  FButton->SetGlyph(FGlyph.get());
  for (TButtonLayout layout : {blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom}) {
    FButton->SetLayout(layout);
    Place(glyph, text);
    // (75 - 16) / 2 = 29 and (25 - 16) / 2 = 4 whatever the layout.
    EXPECT_EQ(glyph, Point(29, 4));
  }
}

TEST_F(ShineLayout, WideContentGivesANegativeMarginRoundedTowardZero) {
  auto wide = GlyphWith(30, 4, clOlive, {});
  FButton->SetBounds(0, 0, 25, 25);
  FButton->SetGlyph(wide.get());
  TPoint glyph;
  TRect text;
  Place(glyph, text);
  // Integer division truncates toward zero, so -2.5 becomes -2, not -3; vertically (25 - 4) / 2 =
  // 10.
  EXPECT_EQ(glyph, Point(-2, 10));  // (25 - 30) / 2 = -2
}

TEST_F(ShineLayout, AcceleratorPrefixesAreNotMeasured) {
  struct Case {
    const char* caption;
    const char* measuredAs;
  } const cases[] = {{"&Save", "Save"}, {"A&&B", "A&B"}};
  for (const Case& c : cases) {
    const std::string caption = c.caption;
    FButton->SetCaption(caption);
    TPoint glyph;
    TRect text;
    Place(glyph, text);
    // DT_NOPREFIX measures the expected text exactly as written, so "A&B" keeps its ampersand,
    // while the caption's single & is an accelerator mark and its && one escaped ampersand.
    const TSize plain = Measure(c.measuredAs, DT_NOPREFIX);
    EXPECT_EQ(text.Width(), plain.cx) << caption;
    EXPECT_EQ(text.Left, (75 - plain.cx) / 2) << caption;
  }
}

}  // namespace
