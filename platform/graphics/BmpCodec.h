#pragma once
// Windows BMP files.
//
// Reads BITMAPCOREHEADER, BITMAPINFOHEADER (with its V2/V3 mask variants), V4 and V5 headers;
// 1, 4, 8, 16, 24 and 32 bits; BI_RGB, BI_RLE4, BI_RLE8 and BI_BITFIELDS; bottom-up and
// top-down rows. Indexed files stay indexed with their colour table (padded with black to
// 2^bits entries), 24 and 32-bit files keep their depth, 16-bit files become pf24bit, and
// 32-bit files with masks become pf32bit. Every malformed file raises EInvalidGraphic
// before anything is read or written outside the buffers.
//
// The pixels are read from the file as they are asked for: uncompressed rows by seeking to
// them, RLE data as a stream that stops after the last row asked for. An RLE stream that ends
// before it has reached the end of the asked area is malformed (its pixels would be made up).
//
// Writes a BITMAPFILEHEADER + BITMAPINFOHEADER, BI_RGB, bottom-up, with the full colour
// table for 1, 4 and 8 bits.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Types.h"
#include "platform/graphics/Bitmap.h"

class TPictureSource;

namespace pipsnip::detail {


// A BMP file opened for reading: its header and colour table read and checked.
class BmpFile {
 public:
  explicit BmpFile(std::shared_ptr<const TPictureSource> source);
  ~BmpFile();

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TPixelFormat Format() const { return FFormat; }
  // The colour table of an indexed file (empty for 16, 24 and 32 bits).
  const std::vector<TColor>& Palette() const { return FPalette; }
  // Whether the file's pixels carry an alpha channel (a 32-bit file whose header gives an
  // alpha mask).
  bool DeclaresAlpha() const { return FAlphaMask != 0; }
  // Reads area (inside the picture) into out, which holds exactly the area in Format() with
  // the file's palette: out's row 0 is the area's top row. Pixels with alpha are laid on white
  // when asked, else their colours are kept as they are.
  void ReadArea(const TRect& area, TBitmap& out, bool ontoWhite = false) const;

 private:
  std::shared_ptr<const TPictureSource> FSource;
  std::uint64_t FPixelsAt = 0;
  std::uint64_t FFileStride = 0;
  int FWidth = 0;
  int FHeight = 0;
  int FBits = 0;
  std::uint32_t FCompression = 0;
  bool FTopDown = false;
  std::uint32_t FMasks[3] = {0, 0, 0};
  std::uint32_t FAlphaMask = 0;
  TPixelFormat FFormat{};
  std::vector<TColor> FPalette;
};

// Replaces out's pixels with the file's. Files whose pixels would need more than maxBytes
// in memory are refused before anything is allocated.
void ReadBmp(const std::uint8_t* data, std::size_t size, TBitmap& out,
             std::size_t maxBytes = std::size_t{1} << 30);
std::vector<std::uint8_t> WriteBmp(const TBitmap& bitmap);

}  // namespace pipsnip::detail
