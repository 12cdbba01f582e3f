#pragma once
#include <cstdint>
#include <vector>

namespace pipsnip::scenedraw {

// An RGB picture, three bytes a pixel (red, green, blue), top row first.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// A harbour at sunset: sky, sun, hills, a breakwater with a lighthouse, boats and water, with
// film grain so that it compresses like a photograph. The same size always gives the same picture.
RgbImage DrawHarbour(int width, int height);

} // namespace pipsnip::scenedraw
