// The canvas's text methods: part of the text library, so that drawing alone needs no font engine.
#include "platform/graphics/Canvas.h"
#include "platform/graphics/text/DrawText.h"
#include "platform/graphics/text/TextLayout.h"

void TCanvas::TextOut(int x, int y, std::string_view text) {
  HDC dc = Handle();
  Changing();
  TRect rect{x, y, x, y};
  DrawText(dc, text, rect, DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP);
  FPenPos = {x + TextWidth(text), y};
  Changed();
}

TSize TCanvas::TextExtent(std::string_view text) {
  auto block = pipsnip::detail::LayoutText(FFont.Resolved(), text, false, true);
  return {block.width, block.lineHeight};
}
