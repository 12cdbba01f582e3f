#pragma once
// Colour tables of the indexed pixel formats.
#include <cstdint>
#include <vector>

#include "platform/graphics/Color.h"

namespace pipsnip::detail {

// The table a new bitmap of this many bits starts with: black and white for 1 bit, the 16
// standard colours for 4 bits, and for 8 bits those 16, a 6x6x6 colour cube and greys.
std::vector<TColor> DefaultPalette(int bits);

// The entry closest to color (squared RGB distance; the lowest index wins a tie).
std::uint32_t NearestIndex(const std::vector<TColor>& palette, TColor color);

}  // namespace pipsnip::detail
