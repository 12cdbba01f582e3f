#include "controls/PaintedRegion.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace pipsnip::detail {

namespace {

// Pixel x of a 24-bit row as blue | green << 8 | red << 16.
std::uint32_t Bgr(const std::uint8_t* pixel) {
  return pixel[0] | static_cast<std::uint32_t>(pixel[1]) << 8 | static_cast<std::uint32_t>(pixel[2]) << 16;
}

// The same for any pixel but a row's last, read as one word on little-endian machines: the
// fourth byte is the next pixel's and is masked off. The last may end the bitmap's storage.
std::uint32_t BgrBeforeLast(const std::uint8_t* pixel) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint32_t v;
    std::memcpy(&v, pixel, 4);
    return v & 0xFFFFFFu;
  } else {
    return Bgr(pixel);
  }
}

// Four pixels at once (12 bytes, read as whole words on little-endian machines): whether
// all of them, or none of them, are the key, given the key's bytes repeated four times.
struct TKeyQuad {
  std::uint8_t Bytes[12];
  std::uint64_t Low;
  std::uint32_t High;

  explicit TKeyQuad(std::uint32_t k) {
    for (int i = 0; i < 4; ++i) {
      Bytes[3 * i] = static_cast<std::uint8_t>(k);
      Bytes[3 * i + 1] = static_cast<std::uint8_t>(k >> 8);
      Bytes[3 * i + 2] = static_cast<std::uint8_t>(k >> 16);
    }
    std::memcpy(&Low, Bytes, 8);
    std::memcpy(&High, Bytes + 8, 4);
  }
  bool AllKey(const std::uint8_t* p) const { return std::memcmp(p, Bytes, 12) == 0; }
  bool NoneKey(const std::uint8_t* p) const {
    std::uint64_t a;
    std::uint32_t b;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + 8, 4);
    a ^= Low;
    b ^= High;
    // A pixel is the key where its three bytes of the difference are all zero.
    return (a & 0xFFFFFFu) != 0 && (a >> 24 & 0xFFFFFFu) != 0 && ((a >> 48 | std::uint64_t{b} << 16) & 0xFFFFFFu) != 0 &&
           (b >> 8) != 0;
  }
};

}  // namespace

TRegion PaintedRegion(const TBitmap& bitmap, const TRect& area, TColor key) {
  TRegionBuilder runs;
  AddPaintedRuns(runs, bitmap, area, key, 0);
  return runs.Finish();
}

void AddPaintedRuns(TRegionBuilder& runs, const TBitmap& bitmap, const TRect& area, TColor key, int dy) {
  const int x0 = std::max(area.Left, 0);
  const int y0 = std::max(area.Top, 0);
  const int x1 = std::min(area.Right, bitmap.Width());
  const int y1 = std::min(area.Bottom, bitmap.Height());
  if (x1 <= x0 || y1 <= y0) return;
  // A system colour (high byte set) matches no pixel.
  const bool keyed = (key & 0xFF000000u) == 0;
  const std::uint32_t k = (key >> 16 & 0xFFu) | (key & 0xFF00u) | (key & 0xFFu) << 16;
  constexpr bool quads = std::endian::native == std::endian::little;
  const TKeyQuad quad(k);
  for (int y = y0; y < y1; ++y) {
    if (!keyed) {
      runs.AddRun(y + dy, x0, x1);
      continue;
    }
    const std::uint8_t* row = bitmap.ScanLine(y);
    auto at = [row](int x) { return row + 3 * static_cast<std::size_t>(x); };
    auto keyAt = [&at, k](int x) { return BgrBeforeLast(at(x)) == k; };
    // Runs over all pixels but the last, which joins or ends the row on its own.
    const int last = x1 - 1;
    int x = x0;
    int start = -1;
    while (x < last) {
      // Long stretches of one kind go four pixels at a time, short of the last pixel.
      if constexpr (quads)
        while (x + 4 <= last && quad.AllKey(at(x))) x += 4;
      while (x < last && keyAt(x)) ++x;
      if (x == last) break;
      start = x;
      if constexpr (quads)
        while (x + 4 <= last && quad.NoneKey(at(x))) x += 4;
      while (x < last && !keyAt(x)) ++x;
      if (x == last) break;
      runs.AddRun(y + dy, start, x);
      start = -1;
    }
    if (Bgr(row + 3 * static_cast<std::size_t>(last)) != k) {
      // A run reaching the edge ends one column past it.
      runs.AddRun(y + dy, start >= 0 ? start : last, x1);
    } else if (start >= 0) {
      runs.AddRun(y + dy, start, last);
    }
  }
}

}  // namespace pipsnip::detail
