// Feeds arbitrary bytes to TTiffImage as a loaded picture and draws it.
#include "platform/graphics/formats/TiffImage.h"
#include "tests/fuzz/FuzzPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzPicture<TTiffImage>(data, size);
}
