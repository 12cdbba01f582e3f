#pragma once
// The body shared by the fuzzers of the picture formats kept as their source: arbitrary bytes
// loaded as the graphic class, then drawn the ways the program and the toolkit do: the
// top-left corner, the middle (a part) and stretched (the whole).
#include <cstddef>
#include <cstdint>

#include "platform/base/Exceptions.h"
#include "platform/base/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"

template <class TImage>
int FuzzPicture(const std::uint8_t* data, std::size_t size) {
  TImage image;
  try {
    TMemoryStream stream;
    stream.WriteBuffer(data, size);
    stream.SetPosition(0);
    image.LoadFromStream(stream);
  } catch (const Exception&) {
    return 0;
  }
  TBitmap target(24, 24, pf24bit);
  TCanvas* canvas = target.Canvas();
  const int width = image.Width(), height = image.Height();
  // Damaged data raise EInvalidGraphic; a picture too large to decode raises as well. Pictures
  // decoded whole (stretched, or a format decoded whole) are kept within the fuzzer's memory.
  const bool small = static_cast<long long>(width) * height <= 16LL * 1024 * 1024;
  auto draw = [&](auto&& step) {
    try {
      step();
    } catch (const Exception&) {
    }
  };
  draw([&] { canvas->Draw(-1, -1, &image); });
  draw([&] { canvas->Draw(12 - width / 2, 12 - height / 2, &image); });
  if (small) draw([&] { canvas->StretchDraw(Rect(3, 2, 21, 19), &image); });
  return 0;
}
