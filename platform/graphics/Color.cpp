#include "platform/graphics/Color.h"

#include <array>

namespace {

// The classic light desktop palette, indexed like the system colours.
constexpr std::array<TColor, SystemColorCount> kDefaultSysColors = {
    RGB(200, 200, 200),  // scroll bar
    RGB(58, 110, 165),   // desktop
    RGB(10, 36, 106),    // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(212, 208, 200),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(212, 208, 200),  // active border
    RGB(212, 208, 200),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(10, 36, 106),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(212, 208, 200),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(212, 208, 200),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(64, 64, 64),     // 3-D dark shadow
    RGB(212, 208, 200),  // 3-D light
    RGB(0, 0, 0),        // info text
    RGB(255, 255, 225),  // info background
    RGB(181, 181, 181),  // (unused index 25)
    RGB(0, 0, 128),      // hot light
    RGB(166, 202, 240),  // gradient active caption
    RGB(192, 192, 192),  // gradient inactive caption
    RGB(49, 106, 197),   // menu highlight
    RGB(212, 208, 200),  // menu bar
};

// The one system-colour table of the process, as the desktop has one palette.
std::array<TColor, SystemColorCount>& SysColors() {
  static std::array<TColor, SystemColorCount> table = kDefaultSysColors;
  return table;
}

}  // namespace

TColor GetSysColor(int index) {
  if (index < 0 || index >= SystemColorCount) return clBlack;
  return SysColors()[index];
}

void SetSysColor(int index, TColor rgb) {
  if (index >= 0 && index < SystemColorCount) SysColors()[index] = rgb & 0xFFFFFF;
}

void ResetSysColors() { SysColors() = kDefaultSysColors; }

TColor ColorToRGB(TColor color) {
  if (IsSystemColor(color)) return GetSysColor(static_cast<int>(color & 0xFF));
  return color & 0xFFFFFF;
}
