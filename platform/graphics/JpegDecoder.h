#pragma once
// Decoding JPEG data held in memory with libjpeg. Pixels come out as rows of blue, green, red
// bytes, top row first, whatever the file's colour space (grayscale, YCbCr, RGB, CMYK, YCCK).
// Errors raise EJPEG with libjpeg's message number.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/base/Types.h"

namespace pipsnip::detail {

struct JpegHeader {
  int Width = 0;
  int Height = 0;
  int Components = 0;
  bool Progressive = false;
};

// Reads the markers up to the first scan; no pixel is decoded.
JpegHeader ReadJpegHeader(const std::uint8_t* data, std::size_t size);

// Receives row `row` (0 = the area's top row) of the decoded area: area.Width() * 3 bytes.
using JpegRowSink = std::function<void(int row, const std::uint8_t* bgr)>;

// Decodes `area` of the picture (clipped to the picture) and hands its rows to sink, top
// first. Only the rows and columns of the area, and the few around it that the library needs,
// are decoded; the pixels equal those of a decode of the whole picture. Returns the clipped
// area.
TRect DecodeJpegArea(const std::uint8_t* data, std::size_t size, const TRect& area,
                     const JpegRowSink& sink);

// libjpeg may use this much memory for one picture (progressive files keep all coefficients);
// a picture that needs more fails with EJPEG instead of exhausting the machine.
inline constexpr long JpegMemoryLimit = 1L << 30;

}  // namespace pipsnip::detail
