#pragma once
#include <cstdint>
#include <vector>

namespace pipsnip::maskdraw {

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A BITMAPINFOHEADER without compression, as BMP files and icon images both start.
inline void PutInfoHeader(std::vector<uint8_t>& out, int width, int height, int bitsPerPixel,
                          uint32_t imageSize, uint32_t pixelsPerMetre, uint32_t colours) {
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bitsPerPixel));
  Put32(out, 0);
  Put32(out, imageSize);
  Put32(out, pixelsPerMetre);
  Put32(out, pixelsPerMetre);
  Put32(out, colours);
  Put32(out, colours);
}

// A palette entry: blue, green, red, 0.
inline void PutGrey(std::vector<uint8_t>& out, uint8_t level) { Put32(out, level * 0x010101u); }

} // namespace pipsnip::maskdraw
