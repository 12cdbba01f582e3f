/*
 * Decodes UTF-8 into code points and splits them into lines, recording each line's width and its
 * '&'-marked accelerator positions. RenderLine later turns one such line into clipped horizontal
 * ink spans. Both take glyphs from the same ResolvedFont, so the widths measured at layout equal
 * the advances used when drawing.
 */
#include "platform/graphics/text/TextLayout.h"

#include <algorithm>

namespace pipsnip::detail {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsBreak(char32_t c) { return c == U'\n' || c == U'\r'; }

// Emits rows [top, top + height) of columns [x0, x1), clipped.
void EmitBar(int x0, int x1, int top, int height, const TRect& clip, const SpanSink& sink) {
  // Clips horizontally first, so a bar wholly outside the clip emits nothing. Rows are then
  // clipped too: a bar at top 10 with height 3 and a clip top of 11 emits rows 11 and 12.
  x0 = std::max(x0, clip.Left);
  x1 = std::min(x1, clip.Right);
  if (x0 >= x1) return;
  for (int y = std::max(top, clip.Top); y < std::min(top + height, clip.Bottom); ++y) sink(y, x0, x1);
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    // extra is the number of continuation bytes the lead byte announces. A stray continuation byte
    // (0x80 to 0xBF) or a byte of 0xF8 or above gives -1.
    int extra = byte < 0x80 ? 0 : (byte & 0xE0) == 0xC0 ? 1 : (byte & 0xF0) == 0xE0 ? 2 : (byte & 0xF8) == 0xF0 ? 3 : -1;
    char32_t cp = extra == 0 ? byte : extra == 1 ? byte & 0x1F : extra == 2 ? byte & 0x0F : byte & 0x07;
    // A sequence cut off by the end of the text is invalid.
    bool valid = extra >= 0 && i + extra < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = cp << 6 | (next & 0x3F);
    }
    // Reject overlong forms, surrogates and values past Unicode.
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // This is only reached when valid is true, so extra is never -1 when it indexes kMinimum. For
    // example, C0 80 decodes to 0, which is below 0x80, and ED A0 80 decodes to 0xD800.
    if (valid && (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
    if (valid) {
      out.push_back(cp);
      i += extra + 1;
    } else {
      out.push_back(kReplacement);
      // Only one byte is skipped, so decoding realigns on the next byte. For example, C0 80 gives
      // two U+FFFD.
      ++i;
    }
  }
  return out;
}

TextBlock LayoutText(ResolvedFont& font, std::string_view text, bool prefix, bool singleLine) {
  std::u32string chars = DecodeUtf8(text);
  TextBlock block;
  block.lineHeight = font.Metrics().LineHeight();
  TextLine line;
  auto endLine = [&] {
    block.width = std::max(block.width, line.width);
    block.lines.push_back(std::move(line));
    line = TextLine{};
  };
  for (std::size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i];
    if (IsBreak(c)) {
      if (singleLine) continue;
      // CR LF is one break. With singleLine, breaks vanish and the text on either side joins.
      if (c == U'\r' && i + 1 < chars.size() && chars[i + 1] == U'\n') ++i;
      endLine();
      continue;
    }
    // A '&' that ends the text has nothing to mark and stays visible.
    if (prefix && c == U'&' && i + 1 < chars.size()) {
      c = chars[++i];
      if (c != U'&') {
        if (IsBreak(c)) {
          --i;  // nothing to mark on this line: drop the '&' and break as usual
          continue;
        }
        // The index is where the marked character is about to be pushed. For example, "&File"
        // gives text "File" with accelerators {0}, while "&&" pushes one '&' and records nothing.
        line.accelerators.push_back(line.text.size());
      }
    }
    line.text.push_back(c);
    // The line width is the plain sum of glyph advances.
    line.width += font.GlyphFor(c).advance;
  }
  // The last line, unless the text ended with a break (or was empty).
  if (!line.text.empty() || (block.lines.empty() && !chars.empty())) endLine();
  return block;
}

void RenderLine(ResolvedFont& font, const TextLine& line, int left, int top, TFontStyles style,
                const TRect& clip, const SpanSink& sink) {
  const FaceMetrics& metrics = font.Metrics();
  // Glyph runs are placed relative to the baseline in y and relative to the pen in x.
  int baseline = top + metrics.ascent;
  int pen = left;
  auto accel = line.accelerators.begin();
  for (std::size_t i = 0; i < line.text.size(); ++i) {
    const Glyph& glyph = font.GlyphFor(line.text[i]);
    for (const GlyphRun& run : glyph.runs) {
      int y = baseline + run.y;
      if (y < clip.Top || y >= clip.Bottom) continue;
      int x0 = std::max(pen + run.x0, clip.Left);
      int x1 = std::min(pen + run.x1, clip.Right);
      if (x0 < x1) sink(y, x0, x1);
    }
    // Accelerators were recorded in ascending order, so one iterator moving forward is enough.
    if (accel != line.accelerators.end() && *accel == i) {
      EmitBar(pen, pen + glyph.advance, baseline + metrics.underlinePosition, metrics.underlineThickness,
              clip, sink);
      ++accel;
    }
    pen += glyph.advance;
  }
  // The style bars span the whole pen advance of the line, from left to the final pen.
  if (style.Contains(fsUnderline)) {
    EmitBar(left, pen, baseline + metrics.underlinePosition, metrics.underlineThickness, clip, sink);
  }
  if (style.Contains(fsStrikeOut)) {
    EmitBar(left, pen, baseline + metrics.strikeOutPosition, metrics.strikeOutThickness, clip, sink);
  }
}

}  // namespace pipsnip::detail
