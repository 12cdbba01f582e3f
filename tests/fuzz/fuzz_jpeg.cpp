// Feeds arbitrary bytes to TJPEGImage as a loaded file, then draws it the ways the program
// and the toolkit do: the top-left corner, the middle (crop and skip), and stretched.
#include <cstddef>
#include <cstdint>

#include "platform/base/Exceptions.h"
#include "platform/base/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/formats/JPEGImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TJPEGImage jpeg;
  try {
    TMemoryStream stream;
    stream.WriteBuffer(data, size);
    stream.SetPosition(0);
    jpeg.LoadFromStream(stream);
  } catch (const Exception&) {
    return 0;
  }
  TBitmap target(24, 24, pf32bit);
  TCanvas* canvas = target.Canvas();
  const int width = jpeg.Width(), height = jpeg.Height();
  auto draw = [&](auto&& step) {
    // Damaged data raises EJPEG; a picture too large to decode raises EOutOfResources.
    try {
      step();
    } catch (const Exception&) {
    }
  };
  draw([&] { canvas->Draw(-1, -1, &jpeg); });
  draw([&] { canvas->Draw(12 - width / 2, 12 - height / 2, &jpeg); });
  // A stretched draw decodes the whole picture: keep it to small ones, so each run stays fast.
  if (static_cast<long long>(width) * height <= 256LL * 1024) {
    draw([&] { canvas->StretchDraw(Rect(3, 2, 21, 19), &jpeg); });
  }
  return 0;
}
