#pragma once
// Painted shapes for region tests and benchmarks: the runs of each row, top to bottom and
// left to right, as one-row rectangles.
#include <vector>

#include "platform/base/Types.h"

namespace pipsnip::detail {

inline bool InDisc(int x, int y, int size) {
  const double r = size / 2.0;
  const double dx = x + 0.5 - r;
  const double dy = y + 0.5 - r;
  return dx * dx + dy * dy < (r - 2) * (r - 2);
}

// (x² + y² - 1)³ - x²y³ <= 0, upright and scaled to fill most of the square.
inline bool InHeart(int x, int y, int size) {
  const double u = (x + 0.5 - size / 2.0) / (size * 0.38);
  const double v = -(y + 0.5 - size * 0.55) / (size * 0.38);
  const double a = u * u + v * v - 1;
  return a * a * a - u * u * v * v * v <= 0;
}

template <class Inside>
std::vector<TRect> ShapeRuns(int size, Inside inside) {
  std::vector<TRect> runs;
  for (int y = 0; y < size; ++y) {
    int start = -1;
    for (int x = 0; x <= size; ++x) {
      const bool in = x < size && inside(x, y, size);
      if (in && start < 0) start = x;
      if (!in && start >= 0) {
        runs.push_back({start, y, x, y + 1});
        start = -1;
      }
    }
  }
  return runs;
}

}  // namespace pipsnip::detail
