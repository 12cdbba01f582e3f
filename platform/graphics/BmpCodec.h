#pragma once
// Windows BMP files.
//
// Reads BITMAPCOREHEADER, BITMAPINFOHEADER (with its V2/V3 mask variants), V4 and V5 headers;
// 1, 4, 8, 16, 24 and 32 bits; BI_RGB, BI_RLE4, BI_RLE8 and BI_BITFIELDS; bottom-up and
// top-down rows. Indexed files stay indexed with their colour table (padded with black to
// 2^bits entries), 24 and 32-bit files keep their depth, 16-bit files become pf24bit, and
// 32-bit files with masks become pf32bit. Every malformed file raises EInvalidGraphic
// before anything is read or written outside the buffers.
//
// Writes a BITMAPFILEHEADER + BITMAPINFOHEADER, BI_RGB, bottom-up, with the full colour
// table for 1, 4 and 8 bits.
#include <cstddef>
#include <cstdint>
#include <vector>

class TBitmap;

namespace pipsnip::detail {

// Replaces out's pixels with the file's. Files whose pixels would need more than maxBytes
// in memory are refused before anything is allocated.
void ReadBmp(const std::uint8_t* data, std::size_t size, TBitmap& out,
             std::size_t maxBytes = std::size_t{1} << 30);
std::vector<std::uint8_t> WriteBmp(const TBitmap& bitmap);

}  // namespace pipsnip::detail
