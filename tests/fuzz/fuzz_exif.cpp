// Feeds arbitrary bytes to the EXIF orientation reader, then uses what it found the ways a
// picture does: the upright size, rectangles both ways, and turning a small block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/graphics/formats/ExifOrientation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TOrientation orientation = ReadExifOrientation(data, size);
  if (orientation.ExifValue() < 1 || orientation.ExifValue() > 8) std::abort();
  const int width = 5, height = 3;
  const TSize upright = orientation.UprightSize(width, height);
  const TRect all = Rect(0, 0, upright.cx, upright.cy);
  if (orientation.StoredRect(all, width, height) != Rect(0, 0, width, height)) std::abort();
  if (orientation.UprightRect(Rect(1, 1, 3, 2), width, height).IsEmpty()) std::abort();
  std::uint8_t stored[width * height * 3] = {};
  std::uint8_t turned[width * height * 3] = {};
  orientation.TurnUpright(stored, width * 3, width, height, 3, turned, static_cast<std::size_t>(upright.cx) * 3);
  return 0;
}
