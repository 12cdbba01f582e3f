/*
 * Ties a TImage to its TPicture: the picture's OnChange calls PictureChanged, which passes
 * Transparent on, applies AutoSize and repaints. Paint draws the graphic into DestRect. FDrawing
 * covers the span of Paint, so changes that the drawing itself causes ask for no further repaint.
 * Canvas turns an empty picture into a bitmap on first use.
 */
#include "platform/ui/Image.h"

#include "platform/base/Exceptions.h"
#include "platform/base/ResourceStrings.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
  FPicture->OnChange = TNotifyEvent::Bind(this, &TImage::PictureChanged);
  FWidth = 105;
  FHeight = 105;
}

TImage::~TImage() {
  // Unbinds the handler so that the picture, destroyed after this body runs, cannot call back into
  // the image being destroyed.
  FPicture->OnChange = TNotifyEvent();
}

TCanvas* TImage::Canvas() {
  // Made in place rather than copied in: the pixels a size change adds are white already.
  if (FPicture->Graphic() == nullptr) FPicture->Bitmap()->SetSize(FWidth, FHeight);
  auto* bitmap = dynamic_cast<TBitmap*>(FPicture->Graphic());
  if (bitmap == nullptr) throw EInvalidOperation(SImageCanvasNeedsBitmap);
  return bitmap->Canvas();
}

void TImage::SetStretch(bool Value) {
  if (Value == FStretch) return;
  FStretch = Value;
  Invalidate();
}

void TImage::SetCenter(bool Value) {
  if (Value == FCenter) return;
  FCenter = Value;
  Invalidate();
}

void TImage::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  PictureChanged(this);
}

void TImage::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  PictureChanged(this);
}

bool TImage::PaintsAllOf(const TRect& area) const {
  const auto* bitmap = dynamic_cast<const TBitmap*>(FPicture->Graphic());
  if (bitmap == nullptr || bitmap->Empty() || bitmap->Transparent()) return false;
  // Only the part of the picture inside the control counts, so a picture drawn at an offset, or
  // larger than the control, is clipped first.
  const TRect painted = IntersectRect(ClientRect(), DestRect());
  return painted.Left <= area.Left && painted.Top <= area.Top && painted.Right >= area.Right &&
         painted.Bottom >= area.Bottom;
}

TRect TImage::DestRect() const {
  const int cw = ClientWidth();
  const int ch = ClientHeight();
  int w = FPicture->Width();
  int h = FPicture->Height();
  if (FStretch) {
    w = cw;
    h = ch;
  }
  TRect r = Rect(0, 0, w, h);
  // Centring a picture larger than the control gives a negative offset: a 200-wide picture in a
  // 100-wide control starts at x = -50.
  if (FCenter) r = OffsetRect(r, (cw - w) / 2, (ch - h) / 2);
  return r;
}

void TImage::Paint() {
  TGraphic* graphic = FPicture->Graphic();
  if (graphic == nullptr || graphic->Empty()) return;
  FDrawing = true;
  try {
    TGraphicControl::Canvas()->StretchDraw(DestRect(), graphic);
  } catch (...) {
    FDrawing = false;
    throw;
  }
  FDrawing = false;
}

void TImage::PictureChanged(TObject*) {
  TGraphic* graphic = FPicture->Graphic();
  // Setting the flag fires this again at most once: the graphic then already agrees.
  if (graphic != nullptr) graphic->SetTransparent(FTransparent);
  // A zero width or height leaves nothing to size to, so the bounds stay as they are.
  if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
    SetBounds(FLeft, FTop, FPicture->Width(), FPicture->Height());
  if (!FDrawing) Invalidate();
}
