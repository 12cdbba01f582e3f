/*
 * Tests the colour routines: GrayColor moves the mean of the three channels into the band from 128
 * to 192, LightenColor and DarkenColor add or subtract per channel and clamp to 0 to 255, system
 * colours resolve to RGB first, and PixelToColor reads blue-green-red bytes.
 */
#include <gtest/gtest.h>

#include "controls/ClearColors.h"

TEST(ClearColors, RoutinesClampEachChannelAndResolveSystemColours) {
  struct {
    TColor got, expected;
    const char* what;
  } cases[] = {
      {GrayColor(clRed), RGB(128, 128, 128), "pure red: mean 85, raised to 128"},
      {GrayColor(clWhite), RGB(192, 192, 192), "white: lowered to 192"},
      {GrayColor(RGB(150, 160, 170)), RGB(160, 160, 160), "a mean inside the band stays"},
      {LightenColor(RGB(250, 10, 0), 8), RGB(255, 18, 8), "capped at 255"},
      {DarkenColor(RGB(5, 100, 255), 8), RGB(0, 92, 247), "floored at 0"},
      {LightenColor(clWhite, 8), clWhite, "white cannot get lighter"},
      {DarkenColor(clBtnFace, 0), ColorToRGB(clBtnFace), "system colours resolve first"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  // The bytes are blue, green, red, so 0x11 becomes the blue channel and 0x33 the red one.
  const std::uint8_t bgr[3] = {0x11, 0x22, 0x33};
  EXPECT_EQ(PixelToColor(bgr), RGB(0x33, 0x22, 0x11));
}
