/*
 * Builds an 8-bit RGBA PNG in memory: black pixels whose alpha is the rounded coverage, each row
 * behind a filter byte, deflated by zlib into one IDAT chunk between IHDR and IEND.
 */
#include "tools/maskdraw/PngFile.h"

#include "tools/maskdraw/Coverage.h"

#include <stdexcept>
#include <string_view>
#include <zlib.h>

namespace pipsnip::maskdraw {
namespace {

// PNG stores lengths, sizes and checksums most significant byte first, unlike the little-endian
// BMP and ICO writers.
void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
  PutBig32(out, static_cast<uint32_t>(data.size()));
  // The CRC covers the chunk type and data but not the length field written just before.
  const size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  PutBig32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

} // namespace

std::vector<uint8_t> EncodeSilhouettePng(const Coverage& coverage) {
  const int side = coverage.side;
  std::vector<uint8_t> raw;
  // Each row is one filter byte plus four bytes per pixel.
  raw.reserve(static_cast<size_t>(side) * (4 * side + 1));
  for (int row = 0; row < side; ++row) {
    raw.push_back(0);  // no filter
    for (int column = 0; column < side; ++column) {
      raw.insert(raw.end(), {0, 0, 0});
      // Alpha rounds to nearest: 3 of 64 samples give (765 + 32) / 64 = 12.
      raw.push_back(static_cast<uint8_t>((255 * coverage.At(column, row) + coverage.Full() / 2) / coverage.Full()));
    }
  }
  // compressBound is the largest output compress2 can produce; compress2 updates packedSize to the
  // real length, which the resize keeps.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    throw std::runtime_error("zlib could not compress the icon");
  packed.resize(packedSize);

  std::vector<uint8_t> header;
  PutBig32(header, static_cast<uint32_t>(side));
  PutBig32(header, static_cast<uint32_t>(side));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace

  std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

} // namespace pipsnip::maskdraw
