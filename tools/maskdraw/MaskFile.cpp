/*
 * Writes the coverage as an uncompressed 4-bit BMP with eight palette entries, choosing each
 * pixel's index from whether it is inside and how fully it is covered.
 */
#include "tools/maskdraw/MaskFile.h"

#include "tools/maskdraw/Coverage.h"
#include "tools/maskdraw/LittleEndian.h"

#include <cstdlib>

namespace pipsnip::maskdraw {
namespace {

constexpr uint8_t kMagenta = 6;
constexpr uint8_t kBlack = 7;

uint8_t PaletteIndex(const Coverage& c, int column, int row, const std::array<uint8_t, 6>& greys) {
  if (!c.Inside(column, row)) return kMagenta;
  // level is the missing coverage on a 0-255 scale: 12 of 16 samples give 255 * 4 / 16 = 63.
  const int level = 255 * (c.Full() - c.At(column, row)) / c.Full();
  uint8_t best = kBlack;
  // Black starts as the answer at distance level, so a grey wins only when strictly nearer; a
  // fully covered pixel, level 0, always stays black.
  int bestDistance = level;
  for (uint8_t i = 0; i < greys.size(); ++i) {
    const int distance = std::abs(level - greys[i]);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

} // namespace

std::vector<uint8_t> EncodeMask(const Coverage& coverage, const std::array<uint8_t, 6>& greys) {
  const int side = coverage.side;
  // Two pixels per byte, padded to 4 bytes: side 600 gives 300 bytes a row.
  const int stride = (side / 2 + 3) / 4 * 4;
  const uint32_t pixelBytes = static_cast<uint32_t>(stride * side);
  // Pixels follow the 14-byte file header, the 40-byte info header and eight 4-byte palette
  // entries.
  const uint32_t offset = 14 + 40 + 8 * 4;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + pixelBytes);
  Put32(out, 0);
  Put32(out, offset);
  PutInfoHeader(out, side, side, 4, pixelBytes, 2834, 8);
  for (uint8_t grey : greys) PutGrey(out, grey);
  // Palette entries 6 and 7, after the six greys.
  Put32(out, 0xFF00FF);
  Put32(out, 0x000000);
  for (int row = side - 1; row >= 0; --row) {
    std::vector<uint8_t> line(stride, 0);
    for (int column = 0; column < side; ++column) {
      const uint8_t index = PaletteIndex(coverage, column, row, greys);
      // Even columns take the high nibble, odd columns the low one.
      line[column / 2] |= column % 2 == 0 ? index << 4 : index;
    }
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

} // namespace pipsnip::maskdraw
