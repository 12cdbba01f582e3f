#pragma once
// Colour routines of the shaped transparent controls. Colour arguments go through ColorToRGB
// first, so system colours are allowed; results are plain RGB colours.
#include <cstdint>

#include "platform/graphics/Color.h"

// The colour of a 24-bit pixel stored as the bytes blue, green, red.
inline TColor PixelToColor(const std::uint8_t* Pixel) { return RGB(Pixel[2], Pixel[1], Pixel[0]); }
// A grey of the channels' mean, kept between 128 and 192 so that it reads as disabled.
TColor GrayColor(TColor Color);
// Each channel minus Depth, floored at 0.
TColor DarkenColor(TColor Color, int Depth);
// Each channel plus Depth, capped at 255.
TColor LightenColor(TColor Color, int Depth);
