#pragma once
// TTiffImage: the first page of a TIFF picture, decoded by libtiff. A draw reads only the
// strips, or the tiles, that hold the part it shows.
#include "platform/graphics/formats/SourceImage.h"

class TTiffImage : public TSourceImage {
 public:
  static bool IsTiff(const std::uint8_t* data, std::size_t size);

 protected:
  TSourceHeader ReadHeader(const TPictureSource& source) override;
  void DecodeArea(const TPictureSource& source, const TRect& area, TBitmap& pixels) override;
};
