/*
 * Draws on a context reached through Handle, painting the pen and brush into the context's target
 * bitmap with FillArea, single-pixel writes or StretchBitmap. Each painting method fetches the
 * handle first, so the brush colour and text state reach the context before any pixel is touched.
 * Each method wraps its painting in Changing and Changed. The pen position is shared state that
 * MoveTo and LineTo move.
 */
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Blit.h"
#include "platform/graphics/Graphic.h"

using pipsnip::detail::FillArea;
using pipsnip::detail::TFillMode;

namespace {
// Any pen mode other than pmNot and pmXor paints by plain copy.
TFillMode FillModeOf(TPenMode mode) {
  switch (mode) {
    case pmNot: return TFillMode::Invert;
    case pmXor: return TFillMode::Xor;
    default: return TFillMode::Copy;
  }
}
}  // namespace

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

HDC TCanvas::Handle() {
  // A subclass's CreateHandle may leave the handle null; the own context is then used, so Handle
  // never returns null.
  if (FHandle == nullptr) CreateHandle();
  if (FHandle == nullptr) SetHandle(&FOwnContext);
  FHandle->SetBrushColor(FBrush.Color());
  SelectTextState();
  return FHandle;
}

void TCanvas::SetHandle(HDC dc) {
  FHandle = dc;
  FTextDC = nullptr;  // a new context gets the font and colours on its first use
}

void TCanvas::CreateHandle() { FHandle = &FOwnContext; }

void TCanvas::SelectTextState() {
  FHandle->SetFont(&FFont);
  const bool newContext = FTextDC != FHandle;
  FTextDC = FHandle;
  if (newContext || FSelectedTextColor != FFont.Color()) {
    FSelectedTextColor = FFont.Color();
    FHandle->SetTextColor(ColorToRGB(FSelectedTextColor));
  }
  FHandle->SetBkMode(FBrush.Style() == bsClear ? TRANSPARENT : OPAQUE);
}

void TCanvas::FillRect(const TRect& rect) {
  HDC dc = Handle();
  // The handle is fetched even for a clear brush, so the context gets the current state either
  // way.
  if (FBrush.Style() == bsClear) return;
  Changing();
  FillArea(*dc, rect, FBrush.Color());
  Changed();
}

void TCanvas::LineTo(int x, int y) {
  const TPoint from = FPenPos;
  // The pen moves to the end point even when nothing is drawn.
  FPenPos = {x, y};
  HDC dc = Handle();
  if (FPen.Style() == psClear || dc->Target() == nullptr) return;
  Changing();
  TBitmap& target = *dc->Target();
  const TRegion clip = dc->EffectiveClip();
  const TPoint origin = dc->Origin();
  const int width = FPen.Width();
  const TFillMode mode = FillModeOf(FPen.Mode());
  const TColor color = ColorToRGB(FPen.Color());
  const std::uint32_t value = target.ColorToIndex(color);
  auto plot = [&](int px, int py) {
    // Wide pens stamp a square around each point: width 3 at (5, 5) covers Bounds(4, 4, 3, 3),
    // pixels 4 to 6.
    if (width > 1) {
      FillArea(*dc, Bounds(px - width / 2, py - width / 2, width, width), color, mode);
      return;
    }
    // Single pixels are moved into target coordinates first, because the clip is in target pixels.
    px += origin.X;
    py += origin.Y;
    if (!clip.Contains(px, py)) return;
    switch (mode) {
      case TFillMode::Copy: target.SetIndex(px, py, value); break;
      case TFillMode::Invert: target.SetPixel(px, py, ~target.GetPixel(px, py) & 0xFFFFFF); break;
      case TFillMode::Xor: target.SetPixel(px, py, target.GetPixel(px, py) ^ color); break;
    }
  };
  // Bresenham over the whole line, end point excluded.
  const int dx = std::abs(x - from.X), dy = -std::abs(y - from.Y);
  const int stepX = from.X < x ? 1 : -1, stepY = from.Y < y ? 1 : -1;
  // Tracing from (0, 0) to (3, 1): dx 3, dy -1, error 2; the loop plots (0, 0), (1, 0), (2, 1) and
  // stops at (3, 1).
  int error = dx + dy;
  int px = from.X, py = from.Y;
  while (px != x || py != y) {
    plot(px, py);
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      px += stepX;
    }
    if (twice <= dx) {
      error += dx;
      py += stepY;
    }
  }
  Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  HDC dc = Handle();
  Changing();
  TRect inside = Rect(x1, y1, x2, y2);
  if (FPen.Style() != psClear) {
    // Edges are capped at half of each side: Rectangle(0, 0, 10, 4) with pen width 3 gives w =
    // min(3, 5, 2) = 2, so the top band covers rows 0 to 1, the bottom rows 2 to 3, and nothing is
    // left inside.
    const int w = std::min({FPen.Width(), (x2 - x1 + 1) / 2, (y2 - y1 + 1) / 2});
    const TColor color = FPen.Color();
    const TFillMode mode = FillModeOf(FPen.Mode());
    // Four edges that do not overlap, so that inverting modes touch each pixel once.
    FillArea(*dc, Rect(x1, y1, x2, y1 + w), color, mode);
    // The max keeps the bottom band from starting inside the top band on thin rectangles.
    FillArea(*dc, Rect(x1, std::max(y2 - w, y1 + w), x2, y2), color, mode);
    FillArea(*dc, Rect(x1, y1 + w, x1 + w, y2 - w), color, mode);
    FillArea(*dc, Rect(std::max(x2 - w, x1 + w), y1 + w, x2, y2 - w), color, mode);
    inside = Rect(x1 + w, y1 + w, x2 - w, y2 - w);
  }
  if (FBrush.Style() != bsClear) FillArea(*dc, inside, FBrush.Color());
  Changed();
}

TColor TCanvas::Pixel(int x, int y) { return ::GetPixel(Handle(), x, y); }

void TCanvas::SetPixel(int x, int y, TColor color) {
  HDC dc = Handle();
  Changing();
  ::SetPixel(dc, x, y, color);
  Changed();
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  if (graphic == nullptr || graphic->Empty()) return;
  StretchDraw(Bounds(x, y, graphic->Width(), graphic->Height()), graphic);
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic) {
  if (graphic == nullptr || graphic->Empty()) return;
  // Called only so the graphic, drawing through this canvas, finds the context made and its state
  // handed over.
  Handle();
  Changing();
  graphic->Draw(*this, rect);
  Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
  if (canvas == nullptr) return;
  HDC dc = Handle();
  HDC from = canvas->Handle();
  // The source rectangle is moved by the source's origin into its target's pixels; the destination
  // stays logical.
  if (from->Target() == nullptr) return;
  Changing();
  pipsnip::detail::StretchBitmap(*dc, dest, *from->Target(),
                                 OffsetRect(source, from->Origin().X, from->Origin().Y), FCopyMode);
  Changed();
}

TRect TCanvas::ClipRect() { return Handle()->ClipBox(); }

bool TCanvas::TryLock() {
  // TryLock succeeds only from zero, and Unlock never takes the count below zero.
  if (FLockCount > 0) return false;
  FLockCount = 1;
  return true;
}

void TCanvas::Unlock() {
  if (FLockCount > 0) --FLockCount;
}
