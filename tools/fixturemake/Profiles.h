#pragma once
// ICC profiles made with Little CMS for tests and fixtures: wide-gamut RGB spaces from their
// published primaries, grey with a plain gamma, and a CMYK printing space with dot gain.
#include <cstdint>
#include <vector>

namespace fixtures {

std::vector<std::uint8_t> SrgbProfile();
// sRGB as many makers write it: the curve as a table of 1024 steps, the primaries from their
// chromaticities. Converting through it moves some values by one level.
std::vector<std::uint8_t> TabulatedSrgbProfile();
// Display P3: DCI-P3 primaries, D65 white, the sRGB curve.
std::vector<std::uint8_t> DisplayP3Profile();
// Adobe RGB (1998): its primaries, D65 white, gamma 563/256.
std::vector<std::uint8_t> AdobeRgbProfile();
std::vector<std::uint8_t> GrayGammaProfile(double gamma);
// CMYK with plain inks whose coverage is raised to the power 0.7 (dot gain), so that a
// conversion through it differs plainly from the naive one; `grid` points a side in its tables.
std::vector<std::uint8_t> CmykProfile(unsigned grid = 9);

}  // namespace fixtures
