// Feeds arbitrary bytes to the colour conversion as an embedded ICC profile, for each kind
// of pixels a picture may have, and converts a few pixels through whatever it accepts.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/formats/ColorConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::uint8_t pixels[4 * 8] = {0, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 128, 0, 255, 0, 64,
                                             0, 0, 255, 32, 12, 200, 99, 7, 128, 128, 128, 128, 1, 2, 3, 4};
  for (TColorSource source : {TColorSource::Gray, TColorSource::Bgr, TColorSource::Rgba, TColorSource::Cmyk,
                              TColorSource::InvertedCmyk}) {
    for (TColorTarget target : {TColorTarget::Bgr, TColorTarget::Bgra}) {
      auto conversion = TColorConversion::ToSrgb(data, size, source, target);
      if (!conversion) break;  // the same profile fails for every target alike
      std::uint8_t out[4 * 8];
      conversion->Convert(pixels, out, 8);
    }
  }
  return 0;
}
