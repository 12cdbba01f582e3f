// Where the shine button puts its glyph and caption: one content box, the smaller item centred
// across it, placed by Margin (centred when negative).
#include <algorithm>

#include "controls/ShineSpeedButton.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DrawText.h"

void TShineSpeedButton::CalcDrawPosition(TCanvas* Canvas, TPoint& GlyphPos, TRect& TextRect) const {
  const int clientW = ClientWidth(), clientH = ClientHeight();
  TRect measured = Rect(0, 0, clientW, 0);
  DrawText(Canvas->Handle(), Caption(), measured, DT_CALCRECT);
  const int tw = measured.Width(), th = measured.Height();
  const bool hasGlyph = !FGlyph->Empty(), hasText = !Caption().empty();
  const int gw = FGlyph->Width(), gh = FGlyph->Height();

  int w = 0, h = 0, gx = 0, gy = 0, tx = 0, ty = 0;
  // Appends an item along the layout's axis; `along` is the box's length on that axis.
  auto append = [&](bool present, int& offset, int& along, int& across, int length, int breadth) {
    offset = along;
    if (!present) return;
    along += length;
    across = std::max(across, breadth);
  };
  const int spacing = hasGlyph && hasText ? FSpacing : 0;
  switch (FLayout) {
    case blGlyphLeft:
      append(hasGlyph, gx, w, h, gw, gh);
      w += spacing;
      append(hasText, tx, w, h, tw, th);
      break;
    case blGlyphRight:
      append(hasText, tx, w, h, tw, th);
      w += spacing;
      append(hasGlyph, gx, w, h, gw, gh);
      break;
    case blGlyphTop:
      append(hasGlyph, gy, h, w, gh, gw);
      h += spacing;
      append(hasText, ty, h, w, th, tw);
      break;
    case blGlyphBottom:
      append(hasText, ty, h, w, th, tw);
      h += spacing;
      append(hasGlyph, gy, h, w, gh, gw);
      break;
  }
  const bool horizontal = FLayout == blGlyphLeft || FLayout == blGlyphRight;
  if (horizontal) {
    if (hasGlyph) gy = (h - gh) / 2;
    if (hasText) ty = (h - th) / 2;
  } else {
    if (hasGlyph) gx = (w - gw) / 2;
    if (hasText) tx = (w - tw) / 2;
  }

  int mx = (clientW - w) / 2, my = (clientH - h) / 2;
  if (FMargin >= 0) {
    switch (FLayout) {
      case blGlyphLeft: mx = FMargin; break;
      case blGlyphRight: mx = clientW - w - FMargin; break;
      case blGlyphTop: my = FMargin; break;
      case blGlyphBottom: my = clientH - h - FMargin; break;
    }
  }
  GlyphPos = Point(gx + mx, gy + my);
  TextRect = OffsetRect(measured, tx + mx, ty + my);
}
