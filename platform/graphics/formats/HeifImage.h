#pragma once
// THeifImage: the primary picture of a HEIF file (HEIC, AVIF; grid pictures too), decoded
// by libheif from the mapped file with its rotation and mirroring applied. libheif decodes
// a picture whole, so a draw decodes it whole; pictures above MaxPixels are refused.
#include "platform/graphics/formats/SourceImage.h"

class THeifImage : public TSourceImage {
 public:
  // 64 million pixels: above the largest phone pictures, and decoded within about 500 MB.
  static constexpr std::int64_t MaxPixels = std::int64_t{64} << 20;

  static bool IsHeif(const std::uint8_t* data, std::size_t size);

 protected:
  TSourceHeader ReadHeader(const TPictureSource& source) override;
  void DecodeArea(const TPictureSource& source, const TRect& area, TBitmap& pixels) override;
};
