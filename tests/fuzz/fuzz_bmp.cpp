// Feeds arbitrary bytes to the BMP reader, then draws what it accepted, stretched and
// transparent, onto a small canvas.
#include <cstddef>
#include <cstdint>

#include "platform/base/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/Canvas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TBitmap bitmap;
  try {
    // A lower pixel limit keeps each run fast; the checks are the same.
    pipsnip::detail::ReadBmp(data, size, bitmap, std::size_t{16} << 20);
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  TBitmap target(16, 16, pf24bit);
  TCanvas* canvas = target.Canvas();
  canvas->Draw(-3, -3, &bitmap);
  bitmap.SetTransparent(true);
  canvas->StretchDraw(Rect(2, 2, 14, 11), &bitmap);
  if (static_cast<std::size_t>(bitmap.Width()) * bitmap.Height() <= 4096) (void)pipsnip::detail::WriteBmp(bitmap);
  return 0;
}
