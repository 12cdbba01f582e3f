/*
 * Counts, for each pixel of a side x side grid over the 600-unit mask square, how many of its
 * samples x samples evenly spaced points the shape contains.
 */
#include "tools/maskdraw/Coverage.h"

#include "tools/maskdraw/SuitShapes.h"

namespace pipsnip::maskdraw {

Coverage MeasureCoverage(const SuitShape& shape, int side, int samples) {
  Coverage c{side, samples, std::vector<int>(static_cast<size_t>(side) * side, 0)};
  const double scale = kMaskSide / side;
  for (int row = 0; row < side; ++row) {
    for (int column = 0; column < side; ++column) {
      int count = 0;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          // Points sit at sub-cell centres, for example at offsets 0.125 to 0.875 for 4 samples,
          // then scale to mask units at 18.75 per pixel when side is 32.
          const double x = (column + (sx + 0.5) / samples) * scale;
          const double y = (row + (sy + 0.5) / samples) * scale;
          if (shape.Contains(x, y)) ++count;
        }
      }
      c.counts[row * side + column] = count;
    }
  }
  return c;
}

} // namespace pipsnip::maskdraw
