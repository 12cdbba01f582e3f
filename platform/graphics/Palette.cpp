/*
 * Builds the default colour tables for 1, 4 and 8 bits, and finds the closest palette entry with a
 * linear scan by squared RGB distance.
 */
#include "platform/graphics/Palette.h"

namespace pipsnip::detail {

namespace {
constexpr TColor kStandard16[16] = {clBlack, clMaroon, clGreen, clOlive, clNavy,   clPurple,
                                    clTeal,  clGray,   clSilver, clRed,  clLime,   clYellow,
                                    clBlue,  clFuchsia, clAqua,  clWhite};
}  // namespace

std::vector<TColor> DefaultPalette(int bits) {
  switch (bits) {
    case 1: return {clBlack, clWhite};
    case 4: return {std::begin(kStandard16), std::end(kStandard16)};
    case 8: {
      std::vector<TColor> p(std::begin(kStandard16), std::end(kStandard16));
      // Steps of 51 give six levels from 0 to 255; with 16 standard colours, 216 cube colours and
      // 24 greys, the table holds 256 entries.
      for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
          for (int b = 0; b < 6; ++b) p.push_back(RGB(r * 51, g * 51, b * 51));
      // 24 greys strictly between black and white complete the 256.
      for (int i = 1; i <= 24; ++i) p.push_back(RGB(i * 10 + 3, i * 10 + 3, i * 10 + 3));
      return p;
    }
    default: return {};
  }
}

std::uint32_t NearestIndex(const std::vector<TColor>& palette, TColor color) {
  int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  std::uint32_t best = 0;
  // This starts above any real distance, whose largest value is 3*255*255 = 195075.
  int bestDistance = 1 << 30;
  for (std::uint32_t i = 0; i < palette.size(); ++i) {
    int dr = GetRValue(palette[i]) - r, dg = GetGValue(palette[i]) - g, db = GetBValue(palette[i]) - b;
    int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
      // An exact match ends the scan. The strict < keeps the lowest index on ties. An empty
      // palette returns 0.
      if (d == 0) break;
    }
  }
  return best;
}

}  // namespace pipsnip::detail
