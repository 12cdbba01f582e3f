#include "platform/graphics/formats/ExifOrientation.h"

#include <cstring>

namespace {

constexpr std::uint16_t OrientationTag = 0x0112;
constexpr std::uint16_t ShortType = 3;
constexpr std::size_t EntrySize = 12;

// Reads 16 and 32-bit numbers in the block's byte order; the caller checks the bounds.
struct ByteOrder {
  bool big = false;
  std::uint16_t U16(const std::uint8_t* p) const {
    return static_cast<std::uint16_t>(big ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
  }
  std::uint32_t U32(const std::uint8_t* p) const {
    return big ? std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3]
               : std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
  }
};

}  // namespace

TOrientation ReadExifOrientation(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr) return {};
  if (size >= 6 && std::memcmp(data, "Exif\0\0", 6) == 0) data += 6, size -= 6;
  if (size < 8) return {};
  ByteOrder order;
  if (std::memcmp(data, "II*\0", 4) == 0) {
    order.big = false;
  } else if (std::memcmp(data, "MM\0*", 4) == 0) {
    order.big = true;
  } else {
    return {};
  }
  const std::uint32_t directory = order.U32(data + 4);
  if (directory < 8 || directory > size - 2) return {};
  const std::size_t count = order.U16(data + directory);
  const std::size_t first = directory + 2;
  // Entries cut off by the end of the block are not read.
  const std::size_t available = (size - first) / EntrySize;
  for (std::size_t i = 0; i < count && i < available; ++i) {
    const std::uint8_t* entry = data + first + i * EntrySize;
    if (order.U16(entry) != OrientationTag) continue;
    // One SHORT, held in the first two bytes of the value field.
    if (order.U16(entry + 2) != ShortType || order.U32(entry + 4) != 1) return {};
    return TOrientation::FromExif(order.U16(entry + 8));
  }
  return {};
}
