// Where the shine button puts its glyph and caption: one content box, the smaller item centred
// across it, placed by Margin (centred when negative).
#include <algorithm>

#include "controls/ShineSpeedButton.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/text/DrawText.h"

void TShineSpeedButton::CalcDrawPosition(TCanvas* Canvas, TPoint& GlyphPos, TRect& TextRect) const {
  const int clientW = ClientWidth(), clientH = ClientHeight();
  TRect measured = Rect(0, 0, clientW, 0);
  DrawText(Canvas->Handle(), Caption(), measured, DT_CALCRECT);
  const int tw = measured.Width(), th = measured.Height();
  const bool hasGlyph = !FGlyph->Empty(), hasText = !Caption().empty();
  const int gw = FGlyph->Width(), gh = FGlyph->Height();

  // The box is built along the layout's axis: glyph and caption in their order, Spacing
  // between them when both are there; then each is centred across the box.
  int w = 0, h = 0, gx = 0, gy = 0, tx = 0, ty = 0;
  // Layout names a side, whatever the reading order.
  const TButtonLayout layout = FLayout;
  const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
  const bool glyphFirst = layout == blGlyphLeft || layout == blGlyphTop;
  int& along = horizontal ? w : h;
  int& across = horizontal ? h : w;
  struct TItem {
    bool present;
    int& offsetAlong;
    int& offsetAcross;
    int length, breadth;
  };
  TItem glyph{hasGlyph, horizontal ? gx : gy, horizontal ? gy : gx, horizontal ? gw : gh, horizontal ? gh : gw};
  TItem text{hasText, horizontal ? tx : ty, horizontal ? ty : tx, horizontal ? tw : th, horizontal ? th : tw};
  auto append = [&](TItem& item) {
    item.offsetAlong = along;
    if (!item.present) return;
    along += item.length;
    across = std::max(across, item.breadth);
  };
  append(glyphFirst ? glyph : text);
  if (hasGlyph && hasText) along += FSpacing;
  append(glyphFirst ? text : glyph);
  for (TItem* item : {&glyph, &text})
    if (item->present) item->offsetAcross = (across - item->breadth) / 2;

  int mx = (clientW - w) / 2, my = (clientH - h) / 2;
  if (FMargin >= 0) {
    switch (layout) {
      case blGlyphLeft: mx = FMargin; break;
      case blGlyphRight: mx = clientW - w - FMargin; break;
      case blGlyphTop: my = FMargin; break;
      case blGlyphBottom: my = clientH - h - FMargin; break;
    }
  }
  GlyphPos = Point(gx + mx, gy + my);
  TextRect = OffsetRect(measured, tx + mx, ty + my);
}
