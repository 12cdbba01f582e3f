/*
 * Maps between stored and upright pixel coordinates for each EXIF orientation value, and copies
 * pixels into upright order. StoredPoint and UprightPoint are inverse per-point mappings; the
 * rectangle methods clip, map two inclusive corners and span the results. TurnUpright walks the
 * upright rows, finding each row's first stored pixel with StoredPoint and then stepping a fixed
 * byte distance per pixel. TurnedUpright wraps TurnUpright for whole bitmaps.
 */
#include "platform/graphics/formats/Orientation.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Exceptions.h"
#include "platform/graphics/Bitmap.h"

namespace {

// A stored point as it lies upright: the inverse of StoredPoint.
TPoint UprightPoint(int value, int sx, int sy, int width, int height) {
  // Width and height are those of the stored picture. For example, with value 6 and a picture
  // stored 4 by 3, stored (0, 2) maps to upright (3 - 1 - 2, 0) = (0, 0), which is the point
  // StoredPoint maps back to (0, 2).
  switch (value) {
    case 2: return {width - 1 - sx, sy};
    case 3: return {width - 1 - sx, height - 1 - sy};
    case 4: return {sx, height - 1 - sy};
    case 5: return {sy, sx};
    case 6: return {height - 1 - sy, sx};
    case 7: return {height - 1 - sy, width - 1 - sx};
    case 8: return {sy, width - 1 - sx};
    default: return {sx, sy};
  }
}

// The rectangle spanned by two inclusive corners.
TRect Spanned(TPoint a, TPoint b) {
  // Each orientation maps the two opposite corners of a rectangle to two opposite corners, though
  // not always top-left and bottom-right, so min and max restore the order. The +1 turns the
  // inclusive corner back into an exclusive edge.
  return Rect(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X) + 1, std::max(a.Y, b.Y) + 1);
}

}  // namespace

// A value outside 1..8 becomes 1, so FValue always lies in 1..8 and the switches' default case
// stands for 1 only.
TOrientation TOrientation::FromExif(int value) { return TOrientation(value >= 1 && value <= 8 ? value : 1); }

TSize TOrientation::UprightSize(int storedWidth, int storedHeight) const {
  return SwapsAxes() ? TSize{storedHeight, storedWidth} : TSize{storedWidth, storedHeight};
}

TPoint TOrientation::StoredPoint(int x, int y, int width, int height) const {
  // Arguments x and y are upright coordinates and width and height stored ones. With value 6 and a
  // picture stored 4 by 3 (upright 3 by 4), upright (0, 0) comes from stored (0, 2) and upright
  // (1, 0) from stored (0, 1).
  switch (FValue) {
    case 2: return {width - 1 - x, y};
    case 3: return {width - 1 - x, height - 1 - y};
    case 4: return {x, height - 1 - y};
    case 5: return {y, x};
    case 6: return {y, height - 1 - x};
    case 7: return {width - 1 - y, height - 1 - x};
    case 8: return {width - 1 - y, x};
    default: return {x, y};
  }
}

TRect TOrientation::StoredRect(const TRect& upright, int storedWidth, int storedHeight) const {
  const TSize size = UprightSize(storedWidth, storedHeight);
  // Clipping happens in upright space first, so the corners handed to StoredPoint always lie
  // inside the picture.
  const TRect r = IntersectRect(upright, Rect(0, 0, size.cx, size.cy));
  // An area that misses the picture gives a default-built TRect, not a mapped one.
  if (r.IsEmpty()) return {};
  // Right - 1 and Bottom - 1 are the last pixel inside the rectangle, which Spanned expects.
  return Spanned(StoredPoint(r.Left, r.Top, storedWidth, storedHeight),
                 StoredPoint(r.Right - 1, r.Bottom - 1, storedWidth, storedHeight));
}

TRect TOrientation::UprightRect(const TRect& stored, int storedWidth, int storedHeight) const {
  // Here the clip is against the stored size, since the input rectangle is in stored space.
  const TRect r = IntersectRect(stored, Rect(0, 0, storedWidth, storedHeight));
  if (r.IsEmpty()) return {};
  return Spanned(UprightPoint(FValue, r.Left, r.Top, storedWidth, storedHeight),
                 UprightPoint(FValue, r.Right - 1, r.Bottom - 1, storedWidth, storedHeight));
}

void TOrientation::TurnUpright(const std::uint8_t* stored, std::size_t storedStride, int storedWidth,
                               int storedHeight, int bytesPerPixel, std::uint8_t* upright,
                               std::size_t uprightStride) const {
  // A picture with no pixels copies nothing and leaves `upright` untouched.
  if (storedWidth <= 0 || storedHeight <= 0) return;
  const TSize size = UprightSize(storedWidth, storedHeight);
  const auto bpp = static_cast<std::size_t>(bytesPerPixel);
  // Offsets are computed unsigned and then made signed, because the step between two offsets can
  // be negative.
  auto offset = [&](TPoint p) {
    return static_cast<std::ptrdiff_t>(static_cast<std::size_t>(p.Y) * storedStride +
                                       static_cast<std::size_t>(p.X) * bpp);
  };
  // Along an upright row the stored pixel moves by a fixed step.
  const std::ptrdiff_t step =
      size.cx > 1 ? offset(StoredPoint(1, 0, storedWidth, storedHeight)) -
                        offset(StoredPoint(0, 0, storedWidth, storedHeight))
                  : 0;
  // The step is the offset of stored point (1, 0) minus that of (0, 0). With value 6 and a picture
  // stored 4 by 3, these are (0, 1) and (0, 2), so the step is minus one stored row. A
  // one-pixel-wide upright row never steps, so the step is left at 0 rather than asking for a
  // column outside the picture.
  for (int y = 0; y < size.cy; ++y) {
    // Each upright row starts from its own first stored pixel; only the move along the row uses
    // the fixed step.
    const std::uint8_t* from = stored + offset(StoredPoint(0, y, storedWidth, storedHeight));
    std::uint8_t* to = upright + static_cast<std::size_t>(y) * uprightStride;
    // Each pixel is copied as bpp whole bytes, so any layout of 1 to 4 bytes per pixel passes
    // through unchanged.
    for (int x = 0; x < size.cx; ++x, from += step, to += bpp) std::memcpy(to, from, bpp);
  }
}

std::unique_ptr<TBitmap> TOrientation::TurnedUpright(const TBitmap& stored) const {
  // The byte count per pixel follows from the format, and any format not listed is refused before
  // a bitmap is made.
  int bytesPerPixel = 0;
  switch (stored.PixelFormat()) {
    case pf8bit: bytesPerPixel = 1; break;
    case pf24bit: bytesPerPixel = 3; break;
    case pf32bit: bytesPerPixel = 4; break;
    default: throw EInvalidGraphic("Only 8, 24 and 32-bit bitmaps can be turned");
  }
  const TSize size = UprightSize(stored.Width(), stored.Height());
  auto upright = std::make_unique<TBitmap>(size.cx, size.cy, stored.PixelFormat());
  // 8-bit pixels are palette indices copied as they are, so they need the source's palette to keep
  // their colours.
  if (bytesPerPixel == 1) upright->SetPalette(stored.Palette());
  // An empty bitmap returns early, with the upright size and palette already set, before any
  // ScanLine(0) is taken.
  if (stored.Empty()) return upright;
  TurnUpright(stored.ScanLine(0), stored.Stride(), stored.Width(), stored.Height(), bytesPerPixel,
              upright->ScanLine(0), upright->Stride());
  return upright;
}
