#pragma once
// TGifImage: the first frame of a GIF picture, decoded by giflib line by line down to the
// last row a draw shows, on the size of the GIF's screen. Transparent pixels, and the screen
// outside the frame, are white.
#include "platform/graphics/formats/SourceImage.h"

class TGifImage : public TSourceImage {
 public:
  static bool IsGif(const std::uint8_t* data, std::size_t size);

 protected:
  TSourceHeader ReadHeader(const TPictureSource& source) override;
  void DecodeArea(const TPictureSource& source, const TRect& area, TBitmap& pixels) override;
};
