// Feeds arbitrary bytes to the icon reader, then draws what it accepted, stretched, onto a
// small canvas.
#include <cstddef>
#include <cstdint>

#include "platform/base/Exceptions.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Icon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TIcon icon;
  try {
    icon.LoadFromMemory(data, size);
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  TBitmap target(16, 16, pf24bit);
  TCanvas* canvas = target.Canvas();
  canvas->Draw(-3, -3, &icon);
  canvas->StretchDraw(Rect(2, 2, 14, 11), &icon);
  return 0;
}
