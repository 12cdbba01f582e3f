// Feeds arbitrary bytes to TWebPImage as a loaded picture and draws it.
#include "platform/graphics/formats/WebPImage.h"
#include "tests/fuzz/FuzzPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzPicture<TWebPImage>(data, size);
}
