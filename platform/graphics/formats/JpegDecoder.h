#pragma once
// Decoding JPEG data with libjpeg, from a picture source (read through a stdio stream as the
// library asks for it, never copied whole) or from bytes in memory. Pixels come out as rows of blue, green, red
// bytes, top row first, whatever the file's colour space (grayscale, YCbCr, RGB, CMYK, YCCK),
// in the stored orientation. Errors raise EJPEG with libjpeg's message number; so do the
// warnings that mean the library put zeros in place of missing or damaged data (the picture
// would come out grey). Harmless warnings (stray bytes before a marker, unknown markers, odd
// JFIF versions) are accepted. The memory and the work of a file are bounded by the decode
// budget (DecodeBudget.h): a picture whose coefficients do not fit raises EInvalidGraphic saying
// it is too large; a file whose scans walk the blocks more than the budget allows (or that has
// more than MaxJpegScans scans) fails with EJPEG. Only the first EXIF segment and the ICC
// profile's chunks are kept from the metadata.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/Types.h"
#include "platform/graphics/formats/ColorConversion.h"
#include "platform/graphics/formats/Orientation.h"

class TPictureSource;

namespace pipsnip::detail {

struct JpegHeader {
  int Width = 0;
  int Height = 0;
  int Components = 0;
  bool Progressive = false;
  // The EXIF orientation (APP1) and the embedded ICC profile (APP2, its chunks joined; empty
  // when there is none or its chunks do not fit together).
  TOrientation Orientation;
  std::vector<std::uint8_t> IccProfile;
  // What the decoder's pixels are before any conversion, for a profile to describe.
  TColorSource Pixels = TColorSource::Bgr;
};

// Reads the markers up to the first scan; no pixel is decoded.
JpegHeader ReadJpegHeader(const TPictureSource& source);
JpegHeader ReadJpegHeader(const std::uint8_t* data, std::size_t size);

// Receives row `row` (0 = the area's top row) of the decoded area, in the layout asked for.
using JpegRowSink = std::function<void(int row, const std::uint8_t* bgr)>;

// Rows of blue, green, red: three bytes a pixel, or four with the fourth 0 (the library writes
// them so itself, which spares a pass that spreads three bytes to four).
enum class TJpegRows { Bgr, Bgr0 };

// Decodes `area` of the stored picture (clipped to the picture) and hands its rows to sink,
// top first. Only the rows and columns of the area, and the few around it that the library
// needs, are decoded; the pixels equal those of a decode of the whole picture. With a
// conversion (made for the header's Pixels), the pixels go through it to sRGB. Returns the
// clipped area.
TRect DecodeJpegArea(const TPictureSource& source, const TRect& area, const JpegRowSink& sink,
                     const TColorConversion* conversion = nullptr, TJpegRows rows = TJpegRows::Bgr);
TRect DecodeJpegArea(const std::uint8_t* data, std::size_t size, const TRect& area,
                     const JpegRowSink& sink, const TColorConversion* conversion = nullptr,
                     TJpegRows rows = TJpegRows::Bgr);

// libjpeg never uses more than this for one picture, whatever the decode budget allows.
inline constexpr long JpegMemoryLimit = 1L << 30;

// A file of more scans fails with EJPEG. Encoders write about ten, some up to a hundred. Each
// scan walks all the blocks of its components however little data it carries: that work is
// counted against the decode budget as well.
inline constexpr int MaxJpegScans = 256;

}  // namespace pipsnip::detail
