// Feeds arbitrary bytes to TPngImage as a loaded picture and draws it.
#include "platform/graphics/formats/PngImage.h"
#include "tests/fuzz/FuzzPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzPicture<TPngImage>(data, size);
}
