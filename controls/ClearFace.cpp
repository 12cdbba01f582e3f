// TClearControl's face build: the resting, pressed, hot and disabled faces drawn from the
// picture and the caption, with an optional bevel, and the base regions of the resting and
// pressed faces. Every image is 24 bits and compared with TransparentColor exactly.
#include "controls/ClearColors.h"
#include "controls/ClearControl.h"
#include "controls/PaintedRegion.h"
#include "controls/ScopedFlag.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/text/DrawText.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowManager.h"

using pipsnip::detail::PaintedRegion;

namespace {

std::unique_ptr<TBitmap> NewImage(int width, int height, TColor fill) {
  return std::make_unique<TBitmap>(width, height, pf24bit, fill);
}

// Drawing it onto another image leaves that image alone where it holds color.
void MarkTransparent(TBitmap& image, TColor color) {
  image.SetTransparentColor(color);
  image.SetTransparent(true);
}

// Replaces every pixel that differs from key by map(pixel).
template <class F>
void MapPaintedPixels(TBitmap& image, TColor key, F map) {
  for (int y = 0; y < image.Height(); ++y) {
    std::uint8_t* row = image.ScanLine(y);
    for (int x = 0; x < image.Width(); ++x) {
      std::uint8_t* pixel = row + 3 * x;
      const TColor c = PixelToColor(pixel);
      if (c == key) continue;
      const TColor m = map(c);
      pixel[0] = static_cast<std::uint8_t>(GetBValue(m));
      pixel[1] = static_cast<std::uint8_t>(GetGValue(m));
      pixel[2] = static_cast<std::uint8_t>(GetRValue(m));
    }
  }
}

}  // namespace

std::unique_ptr<TBitmap>& TClearControl::FaceSlot(TFaceKind Kind) {
  switch (Kind) {
    case fkHot: return FHotImage;
    case fkPressed: return FPressedImage;
    case fkDisabled: return FDisabledImage;
    default: return FNormalImage;
  }
}

const TBitmap* TClearControl::Face(TFaceKind Kind) {
  const unsigned bit = 1u << Kind;
  if ((FBlankFaces & bit) != 0) {
    FBlankFaces &= ~bit;
    // As the full build makes it: the disabled face a copy of the resting one.
    std::unique_ptr<TBitmap> face;
    if (Kind == fkDisabled) {
      face = std::make_unique<TBitmap>();
      face->Assign(Face(fkNormal));
    } else {
      face = NewImage(FBlankSize.cx, FBlankSize.cy, FBlankColor);
      face->SetTransparentColor(FBlankColor);
    }
    FaceSlot(Kind) = std::move(face);
  }
  return FaceSlot(Kind).get();
}

void TClearControl::MakeBlankFaces() {
  const bool bevel = FOptions.Contains(sioBorderAndShadow);
  // A pressed face left from an earlier build keeps its own size and colour.
  if (!bevel) Face(fkPressed);
  FBlankSize = {Width(), Height()};
  FBlankColor = FTransparentColor;
  unsigned blank = 1u << fkNormal;
  FNormalRgn = std::make_unique<TRegion>();
  if (bevel) {
    blank |= 1u << fkPressed;
    FPressedRgn = std::make_unique<TRegion>();
  }
  if (FOptions.Contains(sioHotTrackImage))
    blank |= 1u << fkHot;
  else
    FHotImage.reset();
  if (FOptions.Contains(sioDisableImage))
    blank |= 1u << fkDisabled;
  else
    FDisabledImage.reset();
  FBlankFaces = blank;
}

void TClearControl::MakeBtnImageAndRgn() {
  const int bs = BorderWidth();
  if (FUpdateCount > 0 || Loading() || !HandleAllocated()) return;
  ++FFaceBuilds;
  if (Width() < 2 * bs + 3 || Height() < 2 * bs + 3) {
    // Too small for a face: none is shown, but the region still follows the children at this
    // size, or the shape of a larger size would cut them.
    FBlankFaces = 0;
    FNormalImage = std::make_unique<TBitmap>();
    FPressedImage.reset();
    FHotImage.reset();
    FDisabledImage.reset();
    FNormalRgn.reset();
    FPressedRgn.reset();
    pipsnip::detail::TScopedFlag now(FRgnUpdateNow);
    UpdateRgn();
    return;
  }
  // Drawing on the picture must not come back here.
  FPicture->OnChange = TNotifyEvent();
  auto finish = [this] {
    FPicture->OnChange = TNotifyEvent::Bind(this, &TClearControl::PictureChanged);
    // The new face shows at once where it can be seen; a window out of view is painted when
    // it comes into view (or by an explicit Update), and may well change before that.
    if (Showing() && Application->WindowManager().InView(WindowHandle())) Update();
  };
  try {
    TGraphic* graphic = FPicture->Graphic();
    // The blank faces are all key, which holds only while a pixel can hold the key: a
    // system-colour key matches nothing, so the full build makes every pixel part of the face.
    const bool keyIsPixel = (FTransparentColor & 0xFF000000u) == 0;
    if ((graphic == nullptr || graphic->Empty()) && Caption().empty() && keyIsPixel) {
      MakeBlankFaces();
    } else {
      std::unique_ptr<TBitmap> base = MakeBaseImage();
      const bool bevel = FOptions.Contains(sioBorderAndShadow);
      const bool hot = FOptions.Contains(sioHotTrackImage);
      std::unique_ptr<TBitmap> outline, shadow, faceColor;
      TColor light = 0;
      if (bevel) {
        light = ColorToRGB(FLightColor);
        if (light == FTransparentColor) light = LightenColor(light, 8);
        if (light == FTransparentColor) light = DarkenColor(light, 8);
        outline = MakeOutlineImage(*base, light);
        shadow = RecolorImage(*outline, light, FShadowColor);
        faceColor = RecolorImage(*outline, light, Color());
      }

      for (bool pressed : {false, true}) {
        if (pressed && !bevel) break;
        std::unique_ptr<TBitmap> face = ComposeFaceImage(pressed, *base, outline.get(), shadow.get(), faceColor.get());
        face->SetTransparentColor(FTransparentColor);
        auto region = std::make_unique<TRegion>(
            PaintedRegion(*face, Rect(0, 0, face->Width(), face->Height()), FTransparentColor));
        (pressed ? FPressedImage : FNormalImage) = std::move(face);
        FBlankFaces &= ~(1u << (pressed ? fkPressed : fkNormal));
        (pressed ? FPressedRgn : FNormalRgn) = std::move(region);
        if (!pressed && FStyle != sbsFloatBtn && bevel && bs == 1) {
          // The pressed face has a darker ring and shadow.
          faceColor = RecolorImage(*faceColor, Color(), DarkenColor(Color(), 32));
          shadow = RecolorImage(*shadow, FShadowColor, DarkenColor(FShadowColor, 64));
        }
        if (pressed && hot) {
          faceColor = RecolorImage(*outline, light, LightenColor(Color(), FHotLightDepth / 2));
          shadow = RecolorImage(*outline, light, LightenColor(FShadowColor, FHotLightDepth / 4));
        }
      }

      if (hot) {
        MapPaintedPixels(*base, FTransparentColor, [this](TColor c) { return LightenColor(c, FHotLightDepth); });
        FHotImage = ComposeFaceImage(false, *base, outline.get(), shadow.get(), faceColor.get());
        FHotImage->SetTransparentColor(FTransparentColor);
      } else {
        FHotImage.reset();
      }
      FBlankFaces &= ~(1u << fkHot);
      if (FOptions.Contains(sioDisableImage)) {
        FDisabledImage = std::make_unique<TBitmap>();
        FDisabledImage->Assign(FNormalImage.get());
        MapPaintedPixels(*FDisabledImage, FTransparentColor, GrayColor);
      } else {
        FDisabledImage.reset();
      }
      FBlankFaces &= ~(1u << fkDisabled);
    }

    pipsnip::detail::TScopedFlag now(FRgnUpdateNow);
    UpdateRgn();
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

std::unique_ptr<TBitmap> TClearControl::MakeBaseImage() {
  const int bs = BorderWidth();
  const bool bevel = FOptions.Contains(sioBorderAndShadow);
  const int width = bevel ? Width() - 2 - 2 * bs : Width();
  const int height = bevel ? Height() - 2 - 2 * bs : Height();
  std::unique_ptr<TBitmap> base = NewImage(width, height, FTransparentColor);

  if (TGraphic* graphic = FPicture->Graphic(); graphic != nullptr && !graphic->Empty()) {
    if (FStretch)
      base->Canvas()->StretchDraw(Rect(0, 0, width, height), graphic);
    else  // a larger picture gets negative offsets and is cut on all sides
      base->Canvas()->Draw((width - graphic->Width()) / 2, (height - graphic->Height()) / 2, graphic);
  }

  if (!Caption().empty()) {
    // Ink and paper that can never be taken for the transparent colour.
    const TColor paper = FTransparentColor == clWhite ? clSilver : clWhite;
    const TColor ink = FTransparentColor == clBlack ? clSilver : clBlack;
    TBitmap text;
    text.SetPixelFormat(pf4bit);
    TCanvas* tc = text.Canvas();
    tc->SetFont(Font());
    tc->Font()->SetColor(ink);
    TRect r = Rect(0, 0, 0, 0);
    DrawText(tc->Handle(), Caption(), r, DT_CALCRECT);
    text.SetSize(r.Right + 1, r.Bottom + 1);
    tc->Brush()->SetColor(paper);
    tc->FillRect(Rect(0, 0, text.Width(), text.Height()));
    tc->Brush()->SetStyle(bsClear);
    DrawText(tc->Handle(), Caption(), r, 0);

    // The ink alone, on the transparent colour...
    std::unique_ptr<TBitmap> mask = NewImage(text.Width(), text.Height(), FTransparentColor);
    MarkTransparent(text, paper);
    mask->Canvas()->Draw(0, 0, &text);
    // ...then in the font colour.
    text.SetPixelFormat(pf24bit);
    tc->Brush()->SetStyle(bsSolid);
    tc->Brush()->SetColor(Font()->Color());
    tc->FillRect(Rect(0, 0, text.Width(), text.Height()));
    MarkTransparent(*mask, ink);
    tc->Draw(0, 0, mask.get());

    const int x = FCaptionLeft == -1 ? (Width() - text.Width()) / 2 - (bs + 1) : FCaptionLeft;
    const int y = FCaptionTop == -1 ? (Height() - text.Height()) / 2 - (bs + 1) : FCaptionTop;
    MarkTransparent(text, FTransparentColor);
    base->Canvas()->Draw(x, y, &text);
  }
  MarkTransparent(*base, FTransparentColor);
  return base;
}

std::unique_ptr<TBitmap> TClearControl::MakeOutlineImage(const TBitmap& Base, TColor C) {
  const int d = BorderWidth() + 1;
  std::unique_ptr<TBitmap> outline = NewImage(Width(), Height(), FTransparentColor);
  TCanvas* canvas = outline->Canvas();
  canvas->Pen()->SetColor(C);
  // Each run of the base and one pixel to its right, moved by the border and one.
  const TRegion runs = PaintedRegion(Base, Rect(0, 0, Base.Width(), Base.Height()), FTransparentColor);
  for (const TRect& r : runs.Rects()) {
    for (int y = r.Top; y < r.Bottom; ++y) {
      canvas->MoveTo(r.Left + d, y + d);
      canvas->LineTo(r.Right + d + 1, y + d);
    }
  }
  MarkTransparent(*outline, FTransparentColor);
  return outline;
}

std::unique_ptr<TBitmap> TClearControl::RecolorImage(TBitmap& Source, TColor Key, TColor Fill) {
  std::unique_ptr<TBitmap> image = NewImage(Source.Width(), Source.Height(), ColorToRGB(Fill));
  MarkTransparent(Source, ColorToRGB(Key));
  image->Canvas()->Draw(0, 0, &Source);
  Source.SetTransparentColor(FTransparentColor);
  MarkTransparent(*image, FTransparentColor);
  return image;
}

std::unique_ptr<TBitmap> TClearControl::ComposeFaceImage(bool Pressed, TBitmap& Base, TBitmap* Outline,
                                                         TBitmap* Shadow, TBitmap* FaceColor) {
  const int bs = BorderWidth();
  const int p = Pressed && FStyle != sbsImage ? 1 : 0;
  int o = 0;
  std::unique_ptr<TBitmap> face = NewImage(Width(), Height(), FTransparentColor);
  TCanvas* canvas = face->Canvas();
  if (FOptions.Contains(sioBorderAndShadow)) {
    if (FStyle == sbsPushBtn && Pressed) {
      if (bs == 1) {
        canvas->Draw(-1, -1, Shadow);
        canvas->Draw(0, -1, Shadow);
        canvas->Draw(-1, 0, Shadow);
      } else {
        canvas->Draw(0, 0, Shadow);
      }
    } else if (FStyle == sbsPushBtn) {
      for (int x = bs; x <= bs + 1; ++x)
        for (int y = bs; y <= bs + 1; ++y) canvas->Draw(x, y, Shadow);
      for (int x = -1 - bs; x <= bs; ++x)
        for (int y = -1 - bs; y <= bs; ++y) canvas->Draw(x, y, Outline);
    } else if (FStyle == sbsFloatBtn && !Pressed) {
      canvas->Draw(2 * bs + 1, 2 * bs + 1, Shadow);
    }
    if (bs == 1)
      for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y) canvas->Draw(x + p, y + p, FaceColor);
    o = 1;
  }
  canvas->Draw(p + bs + o, p + bs + o, &Base);
  return face;
}
