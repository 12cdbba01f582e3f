#pragma once
// A photo-like picture for the benchmarks: smooth colour fields with fine detail and a little
// noise, so that JPEG files made from it compress and decode like camera pictures.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "platform/graphics/Bitmap.h"

inline void PaintPhotoLike(TBitmap& picture, unsigned seed) {
  picture.SetPixelFormat(pf24bit);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> noise(-6, 6);
  for (int y = 0; y < picture.Height(); ++y) {
    std::uint8_t* row = picture.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x, row += 3) {
      const double field = std::sin(x * 0.0021 + std::cos(y * 0.0017) * 3) * std::cos(y * 0.0013);
      const double detail = std::sin(x * 0.31) * std::sin(y * 0.27) * 18;
      row[0] = static_cast<std::uint8_t>(std::clamp(110 + 90 * field + detail + noise(random), 0.0, 255.0));
      row[1] = static_cast<std::uint8_t>(
          std::clamp(130 + 70 * std::sin(field * 4 + x * 0.001) + noise(random), 0.0, 255.0));
      row[2] = static_cast<std::uint8_t>(std::clamp(150 - 80 * field + detail + noise(random), 0.0, 255.0));
    }
  }
}
