/*
 * Writes a one-image ICO: a 6-byte header, one 16-byte directory entry, then a BMP info header,
 * the grey palette, colour rows bottom-up and 1-bit transparency mask rows bottom-up.
 */
#include "tools/maskdraw/IconFile.h"

#include "tools/maskdraw/LittleEndian.h"

#include <stdexcept>

namespace pipsnip::maskdraw {

std::vector<uint8_t> EncodeIcon(const IconImage& image) {
  const int side = image.side;
  const int bpp = image.bitsPerPixel;
  if ((bpp != 1 && bpp != 4) || image.palette.size() != (1u << bpp))
    throw std::invalid_argument("icon images are 1 or 4 bits with a full palette");
  // Rows pad to 4-byte multiples: at side 32 and 4 bits a colour row is 16 bytes and a mask row 4,
  // so bitsSize is (16 + 4) * 32 = 640.
  const int colourStride = (side * bpp + 31) / 32 * 4;
  const int maskStride = (side + 31) / 32 * 4;
  const uint32_t bitsSize = static_cast<uint32_t>((colourStride + maskStride) * side);
  const uint32_t imageSize = 40 + 4 * static_cast<uint32_t>(image.palette.size()) + bitsSize;

  std::vector<uint8_t> out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // icon
  Put16(out, 1);  // one image
  out.push_back(static_cast<uint8_t>(side));
  out.push_back(static_cast<uint8_t>(side));
  out.push_back(static_cast<uint8_t>(image.palette.size()));
  out.push_back(0);
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bpp));
  Put32(out, imageSize);
  // The image data begins after the 6-byte header and the single 16-byte directory entry.
  Put32(out, 6 + 16);

  // The image's height counts the colour rows and the transparency mask rows.
  PutInfoHeader(out, side, 2 * side, bpp, bitsSize, 0, 0);
  for (uint8_t grey : image.palette) PutGrey(out, grey);
  for (int row = side - 1; row >= 0; --row) {
    std::vector<uint8_t> line(colourStride, 0);
    for (int column = 0; column < side; ++column) {
      const int i = row * side + column;
      // Transparent pixels get index 0 in the colour plane; their set mask bit below marks them
      // transparent.
      const uint8_t index = image.transparent[i] ? 0 : image.indices[i];
      const int bit = column * bpp;
      // Pixels pack from the most significant bits: at 4 bits, column 3 starts at bit 12, goes to
      // byte 1 and shifts by 8 - 4 - 4 = 0, into the low nibble.
      line[bit / 8] |= static_cast<uint8_t>(index << (8 - bpp - bit % 8));
    }
    out.insert(out.end(), line.begin(), line.end());
  }
  for (int row = side - 1; row >= 0; --row) {
    std::vector<uint8_t> line(maskStride, 0);
    for (int column = 0; column < side; ++column)
      if (image.transparent[row * side + column]) line[column / 8] |= 0x80 >> (column % 8);
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

} // namespace pipsnip::maskdraw
