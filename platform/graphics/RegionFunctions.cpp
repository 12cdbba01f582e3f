/*
 * Provides handle-style functions over TRegion that check their handles for null and forward to a
 * TRegion method. Those that return an int report RegionKind afterwards, or RGN_ERROR for a
 * missing handle.
 */
#include "platform/graphics/RegionFunctions.h"

#include <utility>

namespace {
TRect Ordered(int left, int top, int right, int bottom) {
  // For example, (10, 5, 2, 8) gives left 2 and right 10; equal coordinates still give an empty
  // region.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return {left, top, right, bottom};
}
}  // namespace

int RegionKind(const TRegion& region) {
  if (region.IsEmpty()) return NULLREGION;
  // A single rectangle in banded form is SIMPLEREGION, and any more are COMPLEXREGION.
  return region.RectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

std::unique_ptr<TRegion> CreateRectRgn(int left, int top, int right, int bottom) {
  return std::make_unique<TRegion>(Ordered(left, top, right, bottom));
}

bool SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
  if (!rgn) return false;
  rgn->SetRect(Ordered(left, top, right, bottom));
  return true;
}

int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) {
  if (!dst || !src1) return RGN_ERROR;
  if (mode == RGN_COPY) {
    // Copying a region onto itself is skipped.
    if (dst != src1) *dst = *src1;
    return RegionKind(*dst);
  }
  // Only the range 1 to 4 is left, since RGN_COPY was handled above.
  if (!src2 || mode < RGN_AND || mode > RGN_DIFF) return RGN_ERROR;
  // Work on a copy when dst is src2, so the second operand stays intact while dst changes.
  TRegion result = *src1;
  switch (mode) {
    case RGN_AND: result.Intersect(*src2); break;
    case RGN_OR: result.Union(*src2); break;
    case RGN_XOR: result.Xor(*src2); break;
    case RGN_DIFF: result.Subtract(*src2); break;
  }
  *dst = std::move(result);
  return RegionKind(*dst);
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
  if (!rgn) return RGN_ERROR;
  rgn->Offset(dx, dy);
  return RegionKind(*rgn);
}

int GetRgnBox(HRGN rgn, TRect* box) {
  if (!rgn || !box) return RGN_ERROR;
  *box = rgn->Box();
  return RegionKind(*rgn);
}

bool PtInRegion(HRGN rgn, int x, int y) { return rgn && rgn->Contains(x, y); }

bool EqualRgn(HRGN a, HRGN b) { return a && b && *a == *b; }

// The region is destroyed when the parameter goes out of scope; the result only tells whether one
// was given.
bool DeleteObject(std::unique_ptr<TRegion> rgn) { return rgn != nullptr; }
