#pragma once
// TWebPImage: a WebP picture (lossy, lossless, with or without alpha), decoded by libwebp
// straight from the mapped file, cropped by the decoder to the part a draw shows. Animated
// files are refused.
#include "platform/graphics/formats/SourceImage.h"

class TWebPImage : public TSourceImage {
 public:
  static bool IsWebP(const std::uint8_t* data, std::size_t size);

 protected:
  TSourceHeader ReadHeader(const TPictureSource& source) override;
  void DecodeArea(const TPictureSource& source, const TRect& area, TBitmap& pixels) override;
};
