#pragma once
#include <cstdint>
#include <vector>

namespace pipsnip::maskdraw {

struct Coverage;

// A black silhouette on a transparent background as an RGBA PNG file: each pixel's
// opacity is its coverage.
std::vector<uint8_t> EncodeSilhouettePng(const Coverage& coverage);

} // namespace pipsnip::maskdraw
