#pragma once
// The painted pixels of a picture as a region: what the shaped controls' windows keep.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Region.h"

namespace pipsnip::detail {

// The pixels inside area (cut to the bitmap) of a 24-bit bitmap whose colour differs from
// key, one run per row and stretch of such pixels. A key that holds a system colour matches
// no pixel.
TRegion PaintedRegion(const TBitmap& bitmap, const TRect& area, TColor key);

// The same runs, each moved down by dy rows, appended to runs: a caller that scans rows in
// order (band after band) builds one region instead of joining one per band.
void AddPaintedRuns(TRegionBuilder& runs, const TBitmap& bitmap, const TRect& area, TColor key, int dy);

}  // namespace pipsnip::detail
