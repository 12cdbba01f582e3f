// Feeds arbitrary bytes to TGifImage as a loaded picture and draws it.
#include "platform/graphics/formats/GifImage.h"
#include "tests/fuzz/FuzzPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzPicture<TGifImage>(data, size);
}
