#pragma once
// Compressing rows of blue, green, red bytes into JFIF data with libjpeg. The settings are
// fixed but for the three below: the library's defaults (JFIF 1.01, density 1:1 without unit,
// 4:2:0 YCbCr, the standard Huffman tables, no other marker), the floating-point DCT and the
// quality's tables forced to baseline. Errors raise EJPEG with libjpeg's message number.
#include <cstdint>
#include <functional>
#include <vector>

namespace pipsnip::detail {

struct JpegEncodeOptions {
  int Quality = 90;  // 1..100, clamped
  bool Grayscale = false;
  bool Progressive = false;
  bool FourBytes = false;  // each pixel followed by a byte the library skips
};

// Gives the address of row `row` (0 = top): width * 3 bytes, blue first (4 with FourBytes).
using JpegRowSource = std::function<const std::uint8_t*(int row)>;

std::vector<std::uint8_t> EncodeJpeg(int width, int height, const JpegRowSource& rows,
                                     const JpegEncodeOptions& options);

}  // namespace pipsnip::detail
