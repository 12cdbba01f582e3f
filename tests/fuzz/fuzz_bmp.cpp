// Feeds arbitrary bytes to TBitmap as a loaded file, then draws it the ways the program and the
// toolkit do: the top-left corner and the middle at natural size (only the shown part is
// read), stretched and transparent (the whole picture is read), and laid on white.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/base/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/PictureSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TBitmap bitmap;
  try {
    TMemoryStream stream;
    stream.WriteBuffer(data, size);
    stream.SetPosition(0);
    bitmap.LoadFromStream(stream);
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  TBitmap target(16, 16, pf24bit);
  TCanvas* canvas = target.Canvas();
  const int width = bitmap.Width(), height = bitmap.Height();
  auto draw = [&](auto&& step) {
    try {
      step();
    } catch (const EInvalidGraphic&) {
    }
  };
  draw([&] { canvas->Draw(-3, -3, &bitmap); });
  draw([&] { canvas->Draw(8 - width / 2, 8 - height / 2, &bitmap); });
  // Reading the whole picture costs its size: keep it to small ones, so each run stays fast.
  if (static_cast<long long>(width) * height <= 256 * 1024) {
    bitmap.SetTransparent(true);
    draw([&] { canvas->StretchDraw(Rect(2, 2, 14, 11), &bitmap); });
    draw([&] { (void)pipsnip::detail::WriteBmp(bitmap); });
    // A picture's intake lays pixels with alpha on white.
    draw([&] {
      const pipsnip::detail::BmpFile file(TPictureSource::FromBytes(std::vector<std::uint8_t>(data, data + size)));
      if (!file.DeclaresAlpha()) return;
      TBitmap onWhite(file.Width(), file.Height(), file.Format());
      file.ReadArea(Rect(0, 0, file.Width(), file.Height()), onWhite, true);
    });
  }
  return 0;
}
