// Feeds arbitrary bytes to THeifImage (HEIC and AVIF) as a loaded picture and draws it. libheif decodes
// pictures whole, so larger ones are only loaded.
#include "platform/graphics/formats/HeifImage.h"
#include "tests/fuzz/FuzzPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzPicture<THeifImage>(data, size);
}
