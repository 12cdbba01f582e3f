#pragma once
#include <cstdint>
#include <vector>

namespace pipsnip::maskdraw {

// A square icon image with a palette: indices per pixel (row-major, top row first) and
// which pixels are transparent.
struct IconImage {
  int side = 0;
  int bitsPerPixel = 1;          // 1 or 4
  std::vector<uint8_t> palette;  // grey levels, 2 or 16 entries
  std::vector<uint8_t> indices;
  std::vector<bool> transparent;
};

// An ICO file holding the one image.
std::vector<uint8_t> EncodeIcon(const IconImage& image);

} // namespace pipsnip::maskdraw
