#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace pipsnip::maskdraw {

struct Coverage;

// The suit mask as a 4-bit BMP file: palette indices 0..5 the edition's greys, 6 magenta
// (outside), 7 black (inside). Pixels half inside or more belong to the shape; those not
// fully covered get the grey nearest to black blended over white by their coverage.
std::vector<uint8_t> EncodeMask(const Coverage& coverage, const std::array<uint8_t, 6>& greys);

} // namespace pipsnip::maskdraw
