#pragma once
// Windows icon files (.ico): the first image of the file, as a colour image and a mask.
//
// The image is a device-independent bitmap without a file header, of 1, 4, 8, 16, 24 or 32
// bits, BI_RGB, bottom-up, twice as high as the icon (the colour rows, then the 1-bit AND
// mask). Images stored as PNG are refused. Every malformed file raises EInvalidGraphic before
// anything is read outside the buffer.
#include <cstddef>
#include <cstdint>

class TBitmap;

namespace pipsnip::detail {

// No icon image is wider or higher than this.
inline constexpr int kMaxIconSide = 256;

// Replaces image with the first image's colours (pf32bit) and mask with its AND mask
// (pf1bit, black and white: index 1 marks a transparent pixel).
void ReadIco(const std::uint8_t* data, std::size_t size, TBitmap& image, TBitmap& mask);

}  // namespace pipsnip::detail
