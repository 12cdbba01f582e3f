#pragma once
#include <vector>

namespace pipsnip::maskdraw {

class SuitShape;

// How much of each pixel of a side x side picture of the suit lies inside it, measured on
// samples x samples points per pixel. Values count inside points: 0 .. samples * samples.
struct Coverage {
  int side = 0;
  int samples = 0;
  std::vector<int> counts; // row-major, top row first

  int At(int column, int row) const { return counts[row * side + column]; }
  int Full() const { return samples * samples; }
  // A pixel belongs to the shape when at least half of it is inside.
  bool Inside(int column, int row) const { return 2 * At(column, row) >= Full(); }
};

Coverage MeasureCoverage(const SuitShape& shape, int side, int samples);

} // namespace pipsnip::maskdraw
