// The canvas's text methods and the hand-over of its font and brush to the context.
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DrawText.h"
#include "platform/graphics/TextLayout.h"

void TCanvas::SelectTextState() {
  FHandle->SetFont(&FFont);
  // A context change, through SetHandle or a new handle, resends the text colour even when the
  // font colour is the same.
  const bool newContext = FTextDC != FHandle;
  FTextDC = FHandle;
  if (newContext || FSelectedTextColor != FFont.Color()) {
    FSelectedTextColor = FFont.Color();
    FHandle->SetTextColor(ColorToRGB(FSelectedTextColor));
  }
  FHandle->SetBkMode(FBrush.Style() == bsClear ? TRANSPARENT : OPAQUE);
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  HDC dc = Handle();
  Changing();
  // An empty rectangle at (x, y) together with DT_NOCLIP places the text there without clipping it
  // to the rectangle.
  TRect rect{x, y, x, y};
  DrawText(dc, text, rect, DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP);
  FPenPos = {x + TextWidth(text), y};
  Changed();
}

TSize TCanvas::TextExtent(std::string_view text) {
  // The extent is the laid-out width and the height of one line.
  auto block = pipsnip::detail::LayoutText(FFont.Resolved(), text, false, true);
  return {block.width, block.lineHeight};
}
