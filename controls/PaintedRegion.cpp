#include "controls/PaintedRegion.h"

#include <algorithm>

#include "controls/ClearColors.h"

namespace pipsnip::detail {

TRegion PaintedRegion(const TBitmap& bitmap, const TRect& area, TColor key) {
  const int x0 = std::max(area.Left, 0);
  const int y0 = std::max(area.Top, 0);
  const int x1 = std::min(area.Right, bitmap.Width());
  const int y1 = std::min(area.Bottom, bitmap.Height());
  TRegionBuilder runs;
  if (x1 <= x0 || y1 <= y0) return runs.Finish();
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* row = bitmap.ScanLine(y);
    int start = -1;
    for (int x = x0; x < x1; ++x) {
      const bool painted = PixelToColor(row + 3 * x) != key;
      if (painted && start < 0) {
        start = x;
      } else if (!painted && start >= 0) {
        runs.AddRun(y, start, x);
        start = -1;
      }
    }
    // A run reaching the edge ends one column past it.
    if (start >= 0) runs.AddRun(y, start, x1);
  }
  return runs.Finish();
}

}  // namespace pipsnip::detail
