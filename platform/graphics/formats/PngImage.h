#pragma once
// TPngImage: a PNG picture, decoded by libpng row by row down to the last row a draw shows.
// Palette, grey, 16-bit and interlaced pictures are read; transparency is laid on white.
#include "platform/graphics/formats/SourceImage.h"

class TPngImage : public TSourceImage {
 public:
  // True when the bytes start like a PNG file.
  static bool IsPng(const std::uint8_t* data, std::size_t size);

 protected:
  TSourceHeader ReadHeader(const TPictureSource& source) override;
  void DecodeArea(const TPictureSource& source, const TRect& area, TBitmap& pixels) override;
};
