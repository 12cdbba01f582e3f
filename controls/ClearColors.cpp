/*
 * Derives grey, darker and lighter variants of a colour for the shaped controls' faces, working
 * each channel separately after ColorToRGB.
 */
#include "controls/ClearColors.h"

#include <algorithm>

TColor GrayColor(TColor Color) {
  const TColor c = ColorToRGB(Color);
  // For example, pure red has mean 85, which is clamped up to 128, giving RGB(128,128,128); white
  // has mean 255, which gives 192.
  const int mean = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
  const int g = std::clamp(mean, 128, 192);
  return RGB(g, g, g);
}

TColor DarkenColor(TColor Color, int Depth) {
  const TColor c = ColorToRGB(Color);
  // For example, a channel of 100 at Depth 128 floors to 0.
  return RGB(std::max(GetRValue(c) - Depth, 0), std::max(GetGValue(c) - Depth, 0), std::max(GetBValue(c) - Depth, 0));
}

TColor LightenColor(TColor Color, int Depth) {
  const TColor c = ColorToRGB(Color);
  return RGB(std::min(GetRValue(c) + Depth, 255), std::min(GetGValue(c) + Depth, 255),
             std::min(GetBValue(c) + Depth, 255));
}
