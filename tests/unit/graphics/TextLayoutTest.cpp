/*
 * Tests the layout layer under DrawText. LayoutText decodes UTF-8, splits lines, optionally strips
 * '&' prefixes while recording accelerator positions, and measures widths. DecodeUtf8 replaces
 * broken sequences. RenderLine reports the drawn spans of a line, clipped to a rectangle. One
 * resolved test font is shared by every test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/graphics/text/TextLayout.h"

using pipsnip::detail::DecodeUtf8;
using pipsnip::detail::LayoutText;
using pipsnip::detail::RenderLine;

namespace {

pipsnip::detail::ResolvedFont& TestFont() {
  // The font is created once and never freed, so the reference Resolved returns stays valid for
  // the whole run.
  static TFont* font = [] {
    auto* f = new TFont;
    f->SetName("DejaVu Sans");
    f->SetHeight(-13);
    return f;
  }();
  return font->Resolved();
}

// Measures text literally and as one line, giving the width the prefixed cases are compared with.
int Width(const std::string& text) { return LayoutText(TestFont(), text, false, true).width; }

}  // namespace

TEST(TextLayout, AmpersandPrefixMarksTheNextCharacter) {
  struct Case {
    const char* text;
    const char* shown;
    std::vector<std::size_t> accelerators;
  };
  // Accelerators index the shown text: "Sa&ve" marks 2, and "&&&x" gives "&" with x marked at 1. A
  // trailing '&' with nothing after it stays. "a&b&c" marks both b and c.
  for (const Case& c : {Case{"&Save", "Save", {0}}, Case{"A&&B", "A&B", {}}, Case{"Sa&ve", "Save", {2}},
                        Case{"Save&", "Save&", {}}, Case{"&&&x", "&x", {1}}, Case{"a&b&c", "abc", {1, 2}}}) {
    auto block = LayoutText(TestFont(), c.text, true, false);
    ASSERT_EQ(block.lines.size(), 1u) << c.text;
    EXPECT_EQ(block.lines[0].text, DecodeUtf8(c.shown)) << c.text;
    EXPECT_EQ(block.lines[0].accelerators, c.accelerators) << c.text;
    EXPECT_EQ(block.width, Width(c.shown)) << c.text;
  }
  // With prefix handling off, "&&" is kept as two characters.
  auto plain = LayoutText(TestFont(), "A&&B", false, false);
  EXPECT_EQ(plain.lines[0].text, U"A&&B");
}

TEST(TextLayout, LinesBreakAtTheTextsOwnBreaks) {
  struct Case {
    const char* text;
    std::size_t lines;
  };
  // "\n", "\r\n" and "\r" each end a line. A trailing break adds no line, empty text has none, and
  // a lone "\n" is one empty line. A '&' just before a break does not swallow it.
  for (Case c : {Case{"", 0}, Case{"A", 1}, Case{"A\nB", 2}, Case{"A\r\nB", 2}, Case{"A\rB", 2},
                 Case{"A\n", 1}, Case{"A\n\nB", 3}, Case{"\n", 1}, Case{"&\nB", 2}}) {
    auto block = LayoutText(TestFont(), c.text, true, false);
    EXPECT_EQ(block.lines.size(), c.lines) << c.text;
    EXPECT_EQ(block.Height(), static_cast<int>(c.lines) * block.lineHeight) << c.text;
  }
  // The block width is the widest line, while each line keeps its own width.
  auto two = LayoutText(TestFont(), "Wide line\nW", true, false);
  EXPECT_EQ(two.width, Width("Wide line"));
  EXPECT_EQ(two.lines[1].width, Width("W"));

  // In single-line mode the break characters are dropped, not kept as text.
  auto single = LayoutText(TestFont(), "A\r\nB", true, true);
  ASSERT_EQ(single.lines.size(), 1u);
  EXPECT_EQ(single.lines[0].text, U"AB");
}

TEST(TextLayout, Utf8DecodingReplacesBrokenSequences) {
  EXPECT_EQ(DecodeUtf8("aé日😀"), U"aé日😀");
  // Here each bad byte becomes one U+FFFD. The cut-short sequence gives two, the overlong pair
  // two, and the encoded surrogate three.
  EXPECT_EQ(DecodeUtf8("a\xFF" "b"), U"a\uFFFDb");
  EXPECT_EQ(DecodeUtf8("\xE6\x97"), U"\uFFFD\uFFFD");        // cut short
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");        // overlong '/'
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a surrogate
}

TEST(TextLayout, RenderedInkStaysInsideTheClip) {
  auto block = LayoutText(TestFont(), "&Quality gjpq", true, false);
  const auto& line = block.lines[0];
  TFontStyles styles{fsUnderline, fsStrikeOut};
  int total = 0;
  // The callback receives spans as (y, x0, x1) with x1 exclusive. A clip wide enough for
  // everything gives the full ink total.
  RenderLine(TestFont(), line, 0, 0, styles, TRect{-100, -100, 1000, 1000},
             [&](int, int x0, int x1) { total += x1 - x0; });
  ASSERT_GT(total, 0);

  TRect clip{3, 4, 20, 9};
  int clipped = 0;
  // The line is drawn shifted to (-2,-1) into a small clip. Every span must be non-empty and
  // inside the clip, and the sum must be some but not all of the ink.
  RenderLine(TestFont(), line, -2, -1, styles, clip, [&](int y, int x0, int x1) {
    EXPECT_TRUE(y >= clip.Top && y < clip.Bottom && x0 >= clip.Left && x1 <= clip.Right && x0 < x1);
    clipped += x1 - x0;
  });
  EXPECT_GT(clipped, 0);
  EXPECT_LT(clipped, total);
}
