// Painting the shine button: face, glyph and caption, then the frame, composed off screen
// unless the button is transparent.
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "controls/ShineSpeedButton.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/text/DrawText.h"

namespace {

// The down looks are sdActiveDown and sdDown. They pick the pressed colour set, shift the glyph
// and caption one pixel right and down, and swap the light and dark sides of the frame.
bool IsDownLook(TShineDrawState s) { return s == sdActiveDown || s == sdDown; }
// The active looks pick FActiveFont instead of FFont for the caption.
bool IsActiveLook(TShineDrawState s) { return s == sdActiveDown || s == sdActiveUp; }

struct TLine {
  TPoint From, To;
};

// The stencil of the disabled edge image: the brush colour where the image is white.
void StencilBlt(TCanvas* target, TColor brush, TPoint at, TBitmap& image) {
  target->Brush()->SetColor(brush);
  HDC dc = target->Handle();
  // When a monochrome image is copied to a colour DC, GDI maps its 0 bits to the text colour and
  // its 1 bits to the background colour. Black and white here keep the mask as it is for the
  // raster operation.
  SetTextColor(dc, 0);
  SetBkColor(dc, 0xFFFFFF);
  BitBlt(dc, at.X, at.Y, image.Width(), image.Height(), image.Canvas()->Handle(), 0, 0, ROP_DSPDxax);
}

}  // namespace

// A disabled control is forced into sdDisabled with pressing cleared before any drawing, so all
// three passes see the same look; the frame goes last so it lies over the face and caption.
void TShineSpeedButton::Paint() {
  if (!Enabled()) {
    FDrawState = sdDisabled;
    FPressing = false;
  }
  // BackDraw returns at once here, so whatever is behind the button shows through the face.
  if (FTransparent) {
    BackDraw(Canvas());
    ImageDraw(Canvas());
    FrameDraw(Canvas());
    return;
  }
  // The face, caption and frame are composed in a bitmap of the control's size and copied with one
  // Draw, so they appear together.
  TBitmap offscreen;
  offscreen.SetHandleType(bmDDB);
  offscreen.SetSize(Width(), Height());
  BackDraw(offscreen.Canvas());
  ImageDraw(offscreen.Canvas());
  FrameDraw(offscreen.Canvas());
  Canvas()->Draw(0, 0, &offscreen);
}

void TShineSpeedButton::BackDraw(TCanvas* ACanvas) {
  if (FTransparent) return;
  // Only the down looks use the pressed set; up, active-up and disabled all take FColors.
  const TShineBtnColors& set = IsDownLook(FDrawState) ? *FPressedColors : *FColors;
  if (!set.Gradation()) {
    ACanvas->Brush()->SetStyle(bsSolid);
    ACanvas->Brush()->SetColor(set.Color());
    ACanvas->FillRect(ClientRect());
    return;
  }
  // 256 steps from Color to GradColor, stretched over the face.
  const bool vertical = set.GradVertical();
  // The ramp is one pixel thick across the gradient direction; StretchDraw scales it to the client
  // rectangle.
  TBitmap ramp;
  ramp.SetHandleType(bmDIB);
  ramp.SetPixelFormat(pf32bit);
  ramp.SetSize(vertical ? 1 : 256, vertical ? 256 : 1);
  // Each channel is cc + (gc - cc) * i / 255, so i = 0 gives Color and i = 255 gives GradColor;
  // for cc = 255, gc = 0, i = 128 this is 255 - 128 = 127.
  const std::uint32_t c = ColorToPixel(set.Color()), g = ColorToPixel(set.GradColor());
  for (int i = 0; i < 256; ++i) {
    std::uint32_t pixel = 0;
    for (int shift : {16, 8, 0}) {
      const int cc = static_cast<int>(c >> shift & 0xFF), gc = static_cast<int>(g >> shift & 0xFF);
      pixel |= static_cast<std::uint32_t>(cc + (gc - cc) * i / 255) << shift;
    }
    // A vertical ramp has one pixel per scan line, a horizontal one four bytes per pixel along row
    // 0; byte b takes bits 8*b of the pixel, low byte first.
    std::uint8_t* p = vertical ? ramp.ScanLine(i) : ramp.ScanLine(0) + static_cast<std::size_t>(i) * 4;
    for (int b = 0; b < 4; ++b) p[b] = static_cast<std::uint8_t>(pixel >> (8 * b));
  }
  ACanvas->StretchDraw(ClientRect(), &ramp);
}

void TShineSpeedButton::ImageDraw(TCanvas* ACanvas) {
  // The font is set first because CalcDrawPosition measures the caption with the canvas's font.
  ACanvas->SetFont(IsActiveLook(FDrawState) ? FActiveFont.get() : FFont.get());
  std::unique_ptr<TBitmap> image = CreateStateGlyph();
  TPoint p;
  TRect tr;
  CalcDrawPosition(ACanvas, p, tr);
  const bool down = IsDownLook(FDrawState);

  if (image != nullptr) {
    if (down) p = Point(p.X + 1, p.Y + 1);
    // The edge image is stamped twice, highlight one pixel down and right, then shadow at p,
    // giving an etched look.
    if (FDrawState == sdDisabled && FDisabledImage == diDefault) {
      StencilBlt(ACanvas, FDisabledHighlight, Point(p.X + 1, p.Y + 1), *image);
      StencilBlt(ACanvas, FDisabledShadow, p, *image);
    } else {
      // Draw honours the transparent colour that CreateStateGlyph set on the state glyph.
      ACanvas->Brush()->SetStyle(bsClear);
      ACanvas->Draw(p.X, p.Y, image.get());
    }
  }

  if (Caption().empty()) return;
  if (down) tr = OffsetRect(tr, 1, 1);
  ACanvas->Brush()->SetStyle(bsClear);
  TFont* font = ACanvas->Font();
  // Each pass leaves its colour on the canvas font and centres the caption in tr moved by dx, dy.
  auto draw = [&](TColor color, int dx, int dy) {
    font->SetColor(color);
    TRect r = OffsetRect(tr, dx, dy);
    DrawText(ACanvas->Handle(), Caption(), r, DT_CENTER | DT_VCENTER);
  };
  // A disabled caption gets the same etched pair as the glyph; FontShadow and FontHighlight are
  // ignored.
  if (FDrawState == sdDisabled) {
    draw(FDisabledHighlight, 1, 1);
    draw(FDisabledShadow, 0, 0);
    return;
  }
  // The own colour is saved before the shadow and highlight passes overwrite it, and drawn last so
  // it sits on top.
  const TColor own = font->Color();
  if (FFontShadow != clNone) draw(FFontShadow, 1, 1);
  if (FFontHighlight != clNone) draw(FFontHighlight, -1, -1);
  draw(own, 0, 0);
}

void TShineSpeedButton::FrameDraw(TCanvas* ACanvas) {
  TPen* pen = ACanvas->Pen();
  pen->SetStyle(psSolid);
  pen->SetWidth(1);
  pen->SetMode(pmCopy);
  const int w = Width(), h = Height();
  const bool down = IsDownLook(FDrawState);
  // sdDown needs DownFrame and sdActiveDown ActiveFrame; sdActiveUp needs ActiveFrame; sdUp and
  // sdDisabled need UpFrame.
  const bool drawn = down ? (FDownFrame && FDrawState == sdDown) || (FActiveFrame && FDrawState == sdActiveDown)
                          : (FUpFrame && FDrawState != sdActiveUp) || (FActiveFrame && FDrawState == sdActiveUp);
  if (!drawn) return;
  const TShineBtnColors& k = down ? *FPressedColors : *FColors;

  auto lines = [&](TColor color, std::initializer_list<TLine> list) {
    pen->SetColor(color);
    for (const TLine& l : list) {
      ACanvas->MoveTo(l.From.X, l.From.Y);
      ACanvas->LineTo(l.To.X, l.To.Y);
    }
  };
  // These are the last pixel column and row; a 25-pixel-wide button gives r = 24.
  const int r = w - 1, b = h - 1;
  switch (FFrameType) {
    case ftFlatFrame:
      // The flat frame is a one-pixel ring: highlight on top and left, shadow on bottom and right,
      // swapped when down.
      lines(down ? k.Shadow() : k.Highlight(), {{{0, 0}, {r, 0}}, {{0, 0}, {0, b}}});
      lines(down ? k.Highlight() : k.Shadow(), {{{r, b}, {0, b}}, {{r, b}, {r, 0}}});
      break;
    case ftNormalFrame:
      // Raised: a two-pixel dark edge on the bottom and right with highlight on top and left.
      // Sunken mirrors it with the dark pair on top and left.
      if (!down) {
        lines(k.Shadow(), {{{w - 2, h - 2}, {0, h - 2}}, {{w - 2, h - 2}, {w - 2, 0}}});
        lines(k.DarkShadow(), {{{r, b}, {0, b}}, {{r, b}, {r, 0}}});
        lines(k.Highlight(), {{{0, 0}, {r, 0}}, {{0, 0}, {0, b}}});
      } else {
        lines(k.Shadow(), {{{1, 1}, {r, 1}}, {{1, 1}, {1, b}}});
        lines(k.DarkShadow(), {{{0, 0}, {r, 0}}, {{0, 0}, {0, b}}});
        lines(k.Highlight(), {{{r, b}, {0, b}}, {{r, b}, {r, 0}}});
      }
      break;
    case ftEnclosedFrame:
      // The inner ring sits one pixel in; the Rectangle below draws the outer ring with a clear
      // brush so the face is not filled over.
      lines(down ? k.Shadow() : k.Highlight(), {{{1, 1}, {w - 2, 1}}, {{1, 1}, {1, h - 2}}});
      lines(down ? k.Highlight() : k.Shadow(), {{{w - 2, h - 2}, {1, h - 2}}, {{w - 2, h - 2}, {w - 2, 1}}});
      // The outer ring is always the up set's dark shadow.
      pen->SetColor(FColors->DarkShadow());
      ACanvas->Brush()->SetStyle(bsClear);
      ACanvas->Rectangle(0, 0, w, h);
      break;
  }
}
