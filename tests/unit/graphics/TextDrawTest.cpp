/*
 * Tests DrawText and the canvas text calls by drawing into in-memory bitmaps and comparing pixels.
 * Sheet makes a paper-filled bitmap whose canvas draws 13-pixel DejaVu Sans with a clear brush.
 * Measure asks DrawText for the extent only, through DT_CALCRECT on a zero rectangle. Diff and Ink
 * find changed or non-paper pixels. Most tests draw the same text two ways and require identical
 * bitmaps, or require ink only where allowed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/text/DrawText.h"

namespace {

// A paper colour that none of the ink colours used here match, so every drawn pixel stands out.
constexpr TColor kPaper = RGB(250, 240, 230);

// A bitmap filled with paper, its canvas set up for text in ink with a clear brush.
std::unique_ptr<TBitmap> Sheet(int w, int h, TColor ink = clRed, TPixelFormat format = pf24bit,
                               TColor paper = kPaper) {
  auto b = std::make_unique<TBitmap>(w, h, format);
  TCanvas* c = b->Canvas();
  c->Brush()->SetColor(paper);
  c->FillRect(Rect(0, 0, w, h));
  // The brush paints the paper first and is then made clear so DrawText leaves the background
  // alone; setting its colour later makes it solid again, which the solid-brush test relies on.
  c->Brush()->SetStyle(bsClear);
  c->Font()->SetName("DejaVu Sans");
  c->Font()->SetHeight(-13);
  c->Font()->SetColor(ink);
  return b;
}

TRect Measure(TCanvas* c, const std::string& text, unsigned flags = 0) {
  // Starting at 0,0 makes the returned Right and Bottom the text's width and height.
  TRect r{0, 0, 0, 0};
  DrawText(c->Handle(), text, r, flags | DT_CALCRECT);
  return r;
}

// Pixels that differ between two bitmaps of the same size.
std::set<std::pair<int, int>> Diff(const TBitmap& a, const TBitmap& b) {
  // Walks the first bitmap's size only, so both bitmaps must have the same size.
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) out.insert({x, y});
  return out;
}

// The bounding box of the pixels that are not paper; empty when there are none.
TRect Ink(const TBitmap& b, TColor paper = kPaper) {
  // The box starts inverted (Left at the width, Right at 0), so the first ink pixel sets it; with
  // no ink it stays inverted, counts as empty and becomes TRect{}.
  TRect box{b.Width(), b.Height(), 0, 0};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.GetPixel(x, y) != paper) box = {std::min(box.Left, x), std::min(box.Top, y),
                                            std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
  return box.IsEmpty() ? TRect{} : box;
}

}  // namespace

TEST(DrawText, AmpersandIsNotMeasuredAndUnderlinesItsCharacter) {
  auto sheet = Sheet(80, 20);
  TCanvas* c = sheet->Canvas();
  // A single & takes no width and "&&" shows one '&'; DT_NOPREFIX measures every '&' as written,
  // so "&Save" is then wider.
  EXPECT_EQ(Measure(c, "&Save"), Measure(c, "Save", DT_NOPREFIX));
  EXPECT_EQ(Measure(c, "A&&B"), Measure(c, "A&B", DT_NOPREFIX));
  EXPECT_GT(Measure(c, "&Save", DT_NOPREFIX).Right, Measure(c, "Save").Right);

  // "A&&B" draws exactly as the plain "A&B".
  auto doubled = Sheet(80, 20);
  auto plain = Sheet(80, 20);
  TRect r = Measure(c, "A&B", DT_NOPREFIX);
  DrawText(doubled->Canvas()->Handle(), "A&&B", r, 0);
  DrawText(plain->Canvas()->Handle(), "A&B", r, DT_NOPREFIX);
  EXPECT_TRUE(Diff(*doubled, *plain).empty());

  // "&Save" is "Save" plus an underline under the S only.
  auto marked = Sheet(80, 20);
  auto bare = Sheet(80, 20);
  r = Measure(c, "Save");
  DrawText(marked->Canvas()->Handle(), "&Save", r, 0);
  DrawText(bare->Canvas()->Handle(), "Save", r, DT_NOPREFIX);
  // The only pixels that differ between "&Save" and "Save" form the accelerator underline.
  auto underline = Diff(*marked, *bare);
  ASSERT_FALSE(underline.empty());
  int widthOfS = c->TextWidth("S");
  for (auto [x, y] : underline) {
    EXPECT_LT(x, widthOfS);
    EXPECT_LT(y, r.Bottom);
    // The underline lies in the lower half of the line, inside its height, drawn in the ink
    // colour.
    EXPECT_GT(y, r.Bottom / 2);  // below the middle of the line
    EXPECT_EQ(marked->GetPixel(x, y), clRed);
  }
  // The underline is a solid bar as wide as the S.
  std::set<int> columns;
  for (auto [x, y] : underline) columns.insert(x);
  // One distinct column per pixel of the S's width means the bar is unbroken under the S.
  EXPECT_EQ(static_cast<int>(columns.size()), widthOfS);
}

// Line height is TextHeight. "\n" and "\r\n" each break a line, a trailing break adds none, an
// empty middle line still counts, and the widest line sets Right.
TEST(DrawText, LinesStackAndTheWidestLineSetsTheWidth) {
  auto sheet = Sheet(10, 10);
  TCanvas* c = sheet->Canvas();
  TRect one = Measure(c, "Save");
  ASSERT_GT(one.Bottom, 0);
  EXPECT_EQ(one.Bottom, c->TextHeight("Save"));
  struct Case {
    const char* text;
    int lines;
    const char* widest;
  };
  for (Case k : {Case{"Save\nOpen file", 2, "Open file"}, Case{"Save\r\nOpen file", 2, "Open file"},
                 Case{"A\n\nB", 3, "A"}, Case{"Save\n", 1, "Save"}}) {
    TRect r = Measure(c, k.text);
    EXPECT_EQ(r.Bottom, k.lines * one.Bottom) << k.text;
    EXPECT_EQ(r.Right, c->TextWidth(k.widest)) << k.text;
  }
  // DT_SINGLELINE ignores the break, so the height stays one line.
  EXPECT_EQ(Measure(c, "Save\nOpen", DT_SINGLELINE).Bottom, one.Bottom);
  TRect empty = Measure(c, "");
  EXPECT_EQ(empty, TRect{});
  // The measured rectangle keeps its left and top.
  TRect moved{5, 7, 5, 7};
  // With DT_CALCRECT only Right and Bottom change, measured from the given left and top.
  DrawText(c->Handle(), "Save", moved, DT_CALCRECT);
  EXPECT_EQ(moved, OffsetRect(one, 5, 7));
}

TEST(DrawText, CaptionHoldsOnlyTheFontColourAndTheUntouchedBackground) {
  struct Case {
    TPixelFormat format;
    TColor ink;
    TColor paper;
  };
  // The 4-bit case is how the shaped controls render captions: silver or black ink on
  // white or silver paper.
  for (Case k : {Case{pf24bit, clRed, kPaper}, Case{pf32bit, RGB(1, 2, 3), kPaper},
                 Case{pf4bit, clSilver, clWhite}, Case{pf4bit, clBlack, clSilver}}) {
    // Bold text with an accelerator and non-Latin glyphs must produce no blended shades in any
    // format: every pixel is ink or paper. More than 30 ink pixels shows something was drawn, and
    // the ink must lie within the measured rectangle.
    auto sheet = Sheet(120, 40, k.ink, k.format, k.paper);
    TCanvas* c = sheet->Canvas();
    c->Font()->SetStyle({fsBold});
    TRect r = Measure(c, "&Heart 日本");
    DrawText(c->Handle(), "&Heart 日本", r, 0);
    int ink = 0;
    for (int y = 0; y < sheet->Height(); ++y) {
      for (int x = 0; x < sheet->Width(); ++x) {
        TColor p = sheet->GetPixel(x, y);
        ASSERT_TRUE(p == k.ink || p == k.paper) << x << "," << y << " format " << k.format;
        ink += p == k.ink;
      }
    }
    EXPECT_GT(ink, 30) << k.format;
    TRect box = Ink(*sheet, k.paper);
    EXPECT_TRUE(box.Left >= r.Left && box.Top >= r.Top && box.Right <= r.Right && box.Bottom <= r.Bottom);
  }
}

TEST(DrawText, SolidBrushFillsTheTextCellsWithTheBackgroundColour) {
  auto sheet = Sheet(100, 40);
  TCanvas* c = sheet->Canvas();
  // With a solid brush, each line's cell (its text width by its text height, the second cell
  // starting at the first cell's bottom) becomes background or ink, and everything outside the
  // cells stays paper.
  c->Brush()->SetColor(clYellow);  // solid again
  TRect area{10, 5, 90, 35};
  DrawText(c->Handle(), "Go\nGone", area, 0);
  TRect cell1 = Bounds(10, 5, c->TextWidth("Go"), c->TextHeight("Go"));
  TRect cell2 = Bounds(10, cell1.Bottom, c->TextWidth("Gone"), c->TextHeight("Gone"));
  for (int y = 0; y < sheet->Height(); ++y) {
    for (int x = 0; x < sheet->Width(); ++x) {
      bool inCell = cell1.Contains({x, y}) || cell2.Contains({x, y});
      TColor p = sheet->GetPixel(x, y);
      if (inCell) {
        ASSERT_TRUE(p == clYellow || p == clRed) << x << "," << y;
      } else {
        ASSERT_EQ(p, kPaper) << x << "," << y;
      }
    }
  }
}

TEST(DrawText, AlignmentPlacesEachLine) {
  const TRect area{3, 2, 103, 52};
  // Draws each line on its own at the spot the alignment should give it. For DT_CENTER, left =
  // area.Left + (100 - w) / 2. For the vertically centred case, top = 2 + (50 - h) / 2.
  auto reference = [&](unsigned lineFlags, bool vcentre) {
    // Each line drawn on its own, left-aligned, where the alignment should put it.
    auto sheet = Sheet(110, 60);
    TCanvas* c = sheet->Canvas();
    int h = c->TextHeight("W");
    int top = vcentre ? area.Top + (area.Height() - h) / 2 : area.Top;
    const char* lines[] = {"Wide line", "W"};
    // The vertically centred case has a single line, so only the first line is drawn.
    for (int i = 0; i < (vcentre ? 1 : 2); ++i) {
      int w = c->TextWidth(lines[i]);
      int left = lineFlags & DT_CENTER ? area.Left + (area.Width() - w) / 2
                 : lineFlags & DT_RIGHT ? area.Right - w
                                        : area.Left;
      TRect r = Bounds(left, top + i * h, w, h);
      DrawText(c->Handle(), lines[i], r, 0);
    }
    return sheet;
  };
  struct Case {
    unsigned flags;
    const char* text;
    bool vcentre;
  };
  for (Case k : {Case{DT_CENTER, "Wide line\nW", false}, Case{DT_RIGHT, "Wide line\nW", false},
                 Case{DT_CENTER | DT_VCENTER, "Wide line\nW", false},  // no effect without DT_SINGLELINE
                 Case{DT_CENTER | DT_VCENTER | DT_SINGLELINE, "Wide line", true}}) {
    auto sheet = Sheet(110, 60);
    TRect r = area;
    DrawText(sheet->Canvas()->Handle(), k.text, r, k.flags);
    EXPECT_TRUE(Diff(*sheet, *reference(k.flags, k.vcentre)).empty()) << k.flags;
    // Without DT_CALCRECT, DrawText leaves the rectangle it was given unchanged.
    EXPECT_EQ(r, area);
  }
}

TEST(DrawText, DrawingStaysInsideTheRectangleTheClipAndTheBitmap) {
  const std::string text = "Clipped &text\nsecond line";
  // Outside the bitmap on every side: nothing breaks, nothing outside changes.
  for (TPoint at : {TPoint{-30, -8}, TPoint{50, 30}, TPoint{-500, 0}, TPoint{0, 1000}}) {
    // These positions put the text partly or wholly off the bitmap, far past each edge.
    auto sheet = Sheet(60, 36);
    TRect r = Bounds(at.X, at.Y, 200, 100);
    DrawText(sheet->Canvas()->Handle(), text, r, 0);
  }
  // The formatting rectangle clips unless DT_NOCLIP.
  auto sheet = Sheet(120, 40);
  TCanvas* c = sheet->Canvas();
  TRect narrow{10, 4, 30, 12};
  // The 20 by 8 rectangle must hold all the ink; with DT_NOCLIP the same text draws past its right
  // edge at x 30.
  DrawText(c->Handle(), text, narrow, 0);
  TRect box = Ink(*sheet);
  ASSERT_FALSE(box.IsEmpty());
  EXPECT_TRUE(box.Left >= 10 && box.Top >= 4 && box.Right <= 30 && box.Bottom <= 12);
  auto unclipped = Sheet(120, 40);
  DrawText(unclipped->Canvas()->Handle(), text, narrow, DT_NOCLIP);
  EXPECT_GT(Ink(*unclipped).Right, 30);

  // The context's clip region, with an origin.
  auto clipped = Sheet(120, 40);
  HDC dc = clipped->Canvas()->Handle();
  TRegion clip(Rect(0, 0, 20, 40));
  clip.Union(Rect(40, 10, 60, 20));
  // The clip is checked in bitmap pixels even though the origin shifts the text by (5,3), so the
  // clip region is not moved with the origin.
  dc->SetClip(clip);
  dc->SetOrigin({5, 3});
  TRect wide{0, 0, 120, 40};
  DrawText(dc, text, wide, 0);
  bool inked = false;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 120; ++x) {
      if (clipped->GetPixel(x, y) != kPaper) {
        inked = true;
        EXPECT_TRUE(clip.Contains(x, y)) << x << "," << y;
      }
    }
  }
  EXPECT_TRUE(inked);
}

TEST(DrawText, StylesDrawUnderlineAndStrikeOutAcrossTheLine) {
  // Collects the rows in which every pixel across the measured width is ink, that is, full-width
  // bars. Plain "mum" has none.
  auto rowsWithFullBars = [](TFontStyles style) {
    auto sheet = Sheet(80, 20);
    TCanvas* c = sheet->Canvas();
    c->Font()->SetStyle(style);
    TRect r = Measure(c, "mum");
    DrawText(c->Handle(), "mum", r, 0);
    std::set<int> rows;
    for (int y = 0; y < r.Bottom; ++y) {
      bool full = true;
      for (int x = 0; x < r.Right; ++x) full = full && sheet->GetPixel(x, y) == clRed;
      if (full) rows.insert(y);
    }
    return rows;
  };
  auto plain = rowsWithFullBars({});
  auto underline = rowsWithFullBars({fsUnderline});
  auto strike = rowsWithFullBars({fsStrikeOut});
  auto both = rowsWithFullBars({fsUnderline, fsStrikeOut});
  EXPECT_TRUE(plain.empty());
  ASSERT_FALSE(underline.empty());
  ASSERT_FALSE(strike.empty());
  EXPECT_GT(*underline.begin(), *strike.rbegin());  // underline below the strike-out
  // With both styles there are as many full rows as the two styles give apart, so the bars do not
  // share rows.
  EXPECT_EQ(both.size(), underline.size() + strike.size());
}

// TextOut draws "&" literally, like DT_NOPREFIX, and moves the pen right by the text width at the
// same y.
TEST(CanvasText, TextOutDrawsOneUnprefixedLineAndMovesThePen) {
  auto sheet = Sheet(100, 30);
  TCanvas* c = sheet->Canvas();
  c->TextOut(4, 3, "A&B");
  EXPECT_EQ(c->PenPos(), (TPoint{4 + c->TextWidth("A&B"), 3}));
  auto expected = Sheet(100, 30);
  TRect r = Bounds(4, 3, 100, 30);
  DrawText(expected->Canvas()->Handle(), "A&B", r, DT_NOPREFIX);
  EXPECT_TRUE(Diff(*sheet, *expected).empty());
  // TextExtent's height is TextHeight("x"), so it does not depend on the text.
  EXPECT_EQ(c->TextExtent("A&B"), (TSize{Measure(c, "A&B", DT_NOPREFIX).Right, c->TextHeight("x")}));
}

TEST(CanvasText, HandleKeepsAManualTextColourUntilTheFontColourChanges) {
  auto sheet = Sheet(20, 20);
  TCanvas* c = sheet->Canvas();
  HDC dc = c->Handle();
  // The handle carries the canvas font and its colour, and the clear brush gives TRANSPARENT.
  EXPECT_EQ(dc->Font(), c->Font());
  EXPECT_EQ(dc->TextColor(), clRed);
  EXPECT_EQ(dc->BkMode(), TRANSPARENT);
  // A colour set straight on the handle survives a later Handle() call while the font colour is
  // unchanged.
  SetTextColor(c->Handle(), clBlack);
  c->Handle();  // as when the handle is fetched again for a blit
  EXPECT_EQ(dc->TextColor(), clBlack);

  // Changing the font colour to a system colour makes the handle take its RGB value, and the
  // now-solid brush switches the mode to OPAQUE.
  c->Font()->SetColor(clBtnHighlight);
  c->Brush()->SetColor(clGreen);
  c->Handle();
  EXPECT_EQ(dc->TextColor(), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(dc->BkMode(), OPAQUE);
}
