#include "controls/PaintedRegion.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pipsnip::detail {

namespace {

// Rows are read a block of 16 pixels (48 bytes) at a time: a block starts on a pixel, and the
// key's bytes repeat with the same phase in every block.
constexpr int kBlockPixels = 16;
constexpr std::size_t kBlockBytes = 3 * kBlockPixels;
// Bit 3i of a block's mask stands for its pixel i.
constexpr std::uint64_t kPixelBits = 0x249249249249u;

// Which pixels of a block hold the key: bit 3i set for pixel i.
class TKeyBlock {
 public:
  explicit TKeyBlock(std::uint32_t bgr) {
    for (std::size_t i = 0; i < kBlockBytes; ++i) FBytes[i] = static_cast<std::uint8_t>(bgr >> (8 * (i % 3)));
#if defined(__SSE2__)
    for (int i = 0; i < 3; ++i) FWords[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(FBytes + 16 * i));
#else
    FKey = bgr;
#endif
  }

  const std::uint8_t* Bytes() const { return FBytes; }

  std::uint64_t KeyPixels(const std::uint8_t* p) const {
#if defined(__SSE2__)
    // A pixel is the key where its three bytes are.
    const std::uint64_t same = Same(p, 0) | Same(p, 1) << 16 | Same(p, 2) << 32;
    return same & same >> 1 & same >> 2 & kPixelBits;
#else
    std::uint64_t bits = 0;
    for (int i = 0; i < kBlockPixels; ++i, p += 3)
      if ((p[0] | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16) == FKey) bits |= std::uint64_t{1} << (3 * i);
    return bits;
#endif
  }

 private:
#if defined(__SSE2__)
  // Bit j set where byte j of the block's i-th 16 equals the key's byte there.
  std::uint64_t Same(const std::uint8_t* p, int i) const {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, FWords[i])));
  }
#endif

  std::uint8_t FBytes[kBlockBytes];
#if defined(__SSE2__)
  __m128i FWords[3];
#else
  std::uint32_t FKey;
#endif
};

// The runs of one row, carried from block to block: a run may span many blocks.
class TRowRuns {
 public:
  TRowRuns(TRegionBuilder& runs, int y) : FRuns(runs), FY(y) {}

  // The block of pixels x, x + 1, ... whose key pixels are marked in key.
  void Block(int x, std::uint64_t key) {
    // A block wholly inside a stretch of its kind changes nothing.
    if (key == (FInRun ? 0 : kPixelBits)) return;
    std::uint64_t todo = kPixelBits;
    for (;;) {
      const std::uint64_t edge = (FInRun ? key : ~key) & todo;
      if (edge == 0) return;
      const int bit = std::countr_zero(edge);
      const int at = x + bit / 3;
      if (FInRun)
        FRuns.AddRun(FY, FStart, at);
      else
        FStart = at;
      FInRun = !FInRun;
      todo &= ~std::uint64_t{0} << bit;
    }
  }

  void End(int x1) {
    if (FInRun) FRuns.AddRun(FY, FStart, x1);
  }

 private:
  TRegionBuilder& FRuns;
  int FY;
  int FStart = 0;
  bool FInRun = false;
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
  if ((key & 0xFF000000u) != 0) {
    for (int y = y0; y < y1; ++y) runs.AddRun(y + dy, x0, x1);
    return;
  }
  const TKeyBlock block((key >> 16 & 0xFFu) | (key & 0xFF00u) | (key & 0xFFu) << 16);
  const int whole = x0 + (x1 - x0) / kBlockPixels * kBlockPixels;
  const auto tailBytes = static_cast<std::size_t>(x1 - whole) * 3;
  // The row's last pixels, followed by key pixels that end a run at x1 and are never read
  // past the row.
  std::uint8_t tail[kBlockBytes];
  std::memcpy(tail, block.Bytes(), kBlockBytes);
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* row = bitmap.ScanLine(y);
    TRowRuns rowRuns(runs, y + dy);
    int x = x0;
    for (; x < whole; x += kBlockPixels) rowRuns.Block(x, block.KeyPixels(row + 3 * static_cast<std::size_t>(x)));
    if (tailBytes > 0) {
      std::memcpy(tail, row + 3 * static_cast<std::size_t>(whole), tailBytes);
      rowRuns.Block(whole, block.KeyPixels(tail));
    }
    rowRuns.End(x1);
  }
}

}  // namespace pipsnip::detail
