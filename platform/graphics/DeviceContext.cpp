/*
 * Implements clipping queries and the free drawing functions over a TDeviceContext; the pixel
 * functions turn logical coordinates into target pixels by adding the origin before testing or
 * writing.
 */
#include "platform/graphics/DeviceContext.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Blit.h"

TRegion TDeviceContext::EffectiveClip() const {
  // A context without a target gets an empty region, so nothing can be drawn.
  if (FTarget == nullptr) return {};
  TRegion clip(Rect(0, 0, FTarget->Width(), FTarget->Height()));
  if (FClip) clip.Intersect(*FClip);
  return clip;
}

bool TDeviceContext::Drawable(int x, int y) const {
  if (FTarget == nullptr || x < 0 || y < 0 || x >= FTarget->Width() || y >= FTarget->Height()) return false;
  return !FClip || FClip->Contains(x, y);
}

TRect TDeviceContext::ClipBox() const {
  TRegion clip = EffectiveClip();
  if (clip.IsEmpty()) return {};
  // Converts back to logical coordinates: with origin (10, 5), a clip box starting at target pixel
  // (10, 5) reports (0, 0).
  return OffsetRect(clip.Box(), -FOrigin.X, -FOrigin.Y);
}

TColor SetTextColor(HDC dc, TColor color) {
  if (dc == nullptr) return CLR_INVALID;
  TColor old = dc->TextColor();
  dc->SetTextColor(color);
  return old;
}

TColor SetBkColor(HDC dc, TColor color) {
  if (dc == nullptr) return CLR_INVALID;
  TColor old = dc->BkColor();
  dc->SetBkColor(color);
  return old;
}

TColor GetPixel(HDC dc, int x, int y) {
  if (dc == nullptr || dc->Target() == nullptr) return CLR_INVALID;
  TBitmap& target = *dc->Target();
  x += dc->Origin().X;
  y += dc->Origin().Y;
  if (x < 0 || y < 0 || x >= target.Width() || y >= target.Height()) return CLR_INVALID;
  return target.GetPixel(x, y);
}

TColor SetPixel(HDC dc, int x, int y, TColor color) {
  if (dc == nullptr || dc->Target() == nullptr) return CLR_INVALID;
  const int tx = x + dc->Origin().X, ty = y + dc->Origin().Y;
  // Drawable tests the target bounds before the clip, so a clip reaching past the target does no
  // harm.
  if (!dc->Drawable(tx, ty)) return CLR_INVALID;
  TBitmap& target = *dc->Target();
  target.SetIndex(tx, ty, target.ColorToIndex(ColorToRGB(color)));
  // Returns what the target actually stored, which may differ from the request after index
  // conversion.
  return target.GetPixel(tx, ty);
}

bool StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                std::uint32_t rop) {
  if (dst == nullptr || src == nullptr || dst->Target() == nullptr || src->Target() == nullptr) return false;
  // Only the source is moved into target pixels here; the destination rectangle stays logical for
  // StretchBitmap.
  TRect from = Bounds(sx + src->Origin().X, sy + src->Origin().Y, sw, sh);
  pipsnip::detail::StretchBitmap(*dst, Bounds(x, y, w, h), *src->Target(), from, rop);
  return true;
}

bool BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, std::uint32_t rop) {
  return StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
}
