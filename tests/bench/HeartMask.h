#pragma once
// The heart's suit as a white-on-black BMP, the mask ImageMagick peers cut their square with.
#include <string>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"

inline void SaveHeartMaskWhiteOnBlack(const std::string& path) {
  TBitmap mask;
  mask.LoadFromFile(std::string(PIPSNIP_SOURCE_DIR) + "/editions/heart/mask.bmp");
  TBitmap whiteOnBlack(mask.Width(), mask.Height(), pf24bit);
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x)
      whiteOnBlack.SetPixel(x, y, mask.GetPixel(x, y) == clFuchsia ? clBlack : clWhite);
  whiteOnBlack.SaveToFile(path);
}
