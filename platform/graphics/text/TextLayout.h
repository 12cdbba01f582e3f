#pragma once
// Lays text out in lines of glyphs and turns a line into rows of ink pixels. Shared by
// DrawText and the canvas's text methods.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Types.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/text/ResolvedFont.h"

namespace pipsnip::detail {

struct TextLine {
  std::u32string text;
  std::vector<std::size_t> accelerators;  // indexes of the characters underlined by '&'
  int width = 0;
};

struct TextBlock {
  std::vector<TextLine> lines;
  int width = 0;       // the widest line
  int lineHeight = 0;
  int Height() const { return static_cast<int>(lines.size()) * lineHeight; }
};

// The code points of UTF-8 text; a byte that starts no valid sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

// Splits text at its own line breaks (CR LF, LF or CR; a break at the very end starts no
// new line) unless singleLine, where breaks are neither lines nor drawn. With prefix, '&'
// marks the next character as the accelerator and is dropped, and "&&" is one '&'.
TextBlock LayoutText(ResolvedFont& font, std::string_view text, bool prefix, bool singleLine);

// Receives one row piece of ink: row y, columns [x0, x1).
using SpanSink = std::function<void(int y, int x0, int x1)>;

// Emits the ink of a line whose cell's top-left corner is (left, top): the glyphs, the
// accelerator underlines, and the underline and strike-out of the style. Nothing outside
// clip is emitted.
void RenderLine(ResolvedFont& font, const TextLine& line, int left, int top, TFontStyles style,
                const TRect& clip, const SpanSink& sink);

}  // namespace pipsnip::detail
