#include "platform/graphics/Blit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceContext.h"

namespace pipsnip::detail {

namespace {

// Bitwise ternary raster operation on plain colours.
TColor ApplyRop(std::uint8_t table, TColor p, TColor s, TColor d) {
  TColor r = 0;
  for (int i = 0; i < 8; ++i) {
    if ((table >> i) & 1) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r & 0xFFFFFF;
}

// Maps colours to a target's stored values, remembering the last answer: indexed targets
// search their palette, which neighbouring pixels rarely need twice.
class IndexCache {
 public:
  explicit IndexCache(const TBitmap& target) : target_(target) {}
  std::uint32_t operator()(TColor c) {
    if (!valid_ || c != color_) {
      color_ = c;
      index_ = target_.ColorToIndex(c);
      valid_ = true;
    }
    return index_;
  }

 private:
  const TBitmap& target_;
  TColor color_ = 0;
  std::uint32_t index_ = 0;
  bool valid_ = false;
};

// The source position for each of n target positions, sampling at pixel centres.
int Nearest(int i, int from, int count, int to) {
  return from + static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * count / (2 * static_cast<std::int64_t>(to)));
}

// Reads a bitmap's colours straight from its rows, as the pixel contract lays them out.
class PixelReader {
 public:
  explicit PixelReader(const TBitmap& b)
      : bits_(static_cast<unsigned>(b.BitsPerPixel())), palette_(b.Palette().data()) {}
  TColor operator()(const std::uint8_t* row, int x) const {
    if (bits_ >= 24) {
      const std::uint8_t* p = row + static_cast<std::size_t>(x) * (bits_ / 8);
      return RGB(p[2], p[1], p[0]);
    }
    // The bit position in size_t: x times the depth overflows 32 bits on wide rows.
    const std::size_t bit = static_cast<std::size_t>(x) * bits_;
    const unsigned shift = 8 - bits_ - static_cast<unsigned>(bit & 7);
    const unsigned index = (static_cast<unsigned>(row[bit >> 3]) >> shift) & ((1u << bits_) - 1);
    return palette_[index];
  }

 private:
  unsigned bits_;
  const TColor* palette_;
};

// Stores a plain colour into a 24 or 32-bit row.
void PutRgb(std::uint8_t* row, int x, int bytesPerPixel, TColor c) {
  std::uint8_t* p = row + static_cast<std::size_t>(x) * bytesPerPixel;
  p[0] = static_cast<std::uint8_t>(GetBValue(c));
  p[1] = static_cast<std::uint8_t>(GetGValue(c));
  p[2] = static_cast<std::uint8_t>(GetRValue(c));
  if (bytesPerPixel == 4) p[3] = 0;
}

// A plain or transparent copy into a 24 or 32-bit target, one row at a time: indexed sources
// go through a table of their palette's target bytes, direct ones move their bytes, and the
// transparent colour is recognised by index or by value. The pixels are those of PutRgb.
class RowConverter {
 public:
  RowConverter(const TBitmap& source, int targetBytes, std::optional<TColor> key)
      : FSourceBits(source.BitsPerPixel()), FTargetBytes(targetBytes), FKey(key) {
    const std::vector<TColor>& palette = source.Palette();
    for (std::size_t i = 0; i < palette.size() && i < FTable.size(); ++i) {
      const TColor c = palette[i];
      FTable[i] = static_cast<std::uint32_t>(GetBValue(c)) | static_cast<std::uint32_t>(GetGValue(c)) << 8 |
                  static_cast<std::uint32_t>(GetRValue(c)) << 16;
      FSkip[i] = key && c == *key;
    }
    if (key) {
      // The key's row bytes four times over, as twelve bytes of a 24-bit row hold them.
      std::uint8_t keys[12];
      for (int k = 0; k < 12; ++k) {
        const TColor c = *key;
        keys[k] = static_cast<std::uint8_t>(k % 3 == 0 ? GetBValue(c) : k % 3 == 1 ? GetGValue(c) : GetRValue(c));
      }
      std::memcpy(&FFourKeys8, keys, 8);
      std::memcpy(&FFourKeys4, keys + 8, 4);
    }
  }

  // Target pixels from to end of the row, from the source columns given per target pixel
  // (-1: none), columns[0] standing for target pixel x0. Columns that step by one (a draw at
  // natural size) may say so: the pixels then go as one span without the per-pixel look-up.
  void operator()(const std::uint8_t* source, std::uint8_t* target, const int* columns, int x0, int from,
                  int end, bool stepByOne) const {
    if (stepByOne) {
      // Only the ends can lie outside the source.
      while (from < end && columns[from - x0] < 0) ++from;
      while (end > from && columns[end - 1 - x0] < 0) --end;
      if (from < end) Span(source, target, columns[from - x0], from, end - from);
      return;
    }
    if (!FKey && FSourceBits == 4) {
      if (FTargetBytes == 4)
        PickNibbles<4>(source, target, columns, x0, from, end);
      else
        PickNibbles<3>(source, target, columns, x0, from, end);
      return;
    }
    if (!FKey && FSourceBits <= 8 && Picked(source, target, columns, x0, from, end)) return;
    switch (FSourceBits * 8 + FTargetBytes) {
      case 1 * 8 + 3: Run<1, 3>(source, target, columns, x0, from, end); break;
      case 1 * 8 + 4: Run<1, 4>(source, target, columns, x0, from, end); break;
      case 4 * 8 + 3: Run<4, 3>(source, target, columns, x0, from, end); break;
      case 4 * 8 + 4: Run<4, 4>(source, target, columns, x0, from, end); break;
      case 8 * 8 + 3: Run<8, 3>(source, target, columns, x0, from, end); break;
      case 8 * 8 + 4: Run<8, 4>(source, target, columns, x0, from, end); break;
      case 24 * 8 + 3: Run<24, 3>(source, target, columns, x0, from, end); break;
      case 24 * 8 + 4: Run<24, 4>(source, target, columns, x0, from, end); break;
      case 32 * 8 + 3: Run<32, 3>(source, target, columns, x0, from, end); break;
      default: Run<32, 4>(source, target, columns, x0, from, end); break;
    }
  }

 private:
  void Span(const std::uint8_t* source, std::uint8_t* target, int sx, int x, int n) const {
    if (FSourceBits == 4 && !FKey && !FPairsMade) MakePairs();
    switch (FSourceBits * 8 + FTargetBytes) {
      case 1 * 8 + 3: SpanOf<1, 3>(source, target, sx, x, n); break;
      case 1 * 8 + 4: SpanOf<1, 4>(source, target, sx, x, n); break;
      case 4 * 8 + 3: SpanOf<4, 3>(source, target, sx, x, n); break;
      case 4 * 8 + 4: SpanOf<4, 4>(source, target, sx, x, n); break;
      case 8 * 8 + 3: SpanOf<8, 3>(source, target, sx, x, n); break;
      case 8 * 8 + 4: SpanOf<8, 4>(source, target, sx, x, n); break;
      case 24 * 8 + 3: SpanOf<24, 3>(source, target, sx, x, n); break;
      case 24 * 8 + 4: SpanOf<24, 4>(source, target, sx, x, n); break;
      case 32 * 8 + 3: SpanOf<32, 3>(source, target, sx, x, n); break;
      default: SpanOf<32, 4>(source, target, sx, x, n); break;
    }
  }

  template <int Bits, int Bytes>
  void SpanOf(const std::uint8_t* source, std::uint8_t* target, int sx, int x, int n) const {
    if (FKey)
      RunSpan<Bits, Bytes, true>(source, target, sx, x, n);
    else
      RunSpan<Bits, Bytes, false>(source, target, sx, x, n);
  }

  // n pixels from source column sx onto target pixel x and on.
  template <int Bits, int Bytes, bool Keyed>
  void RunSpan(const std::uint8_t* source, std::uint8_t* target, int sx, int x, int n) const {
    std::uint8_t* d = target + static_cast<std::size_t>(x) * Bytes;
    const auto first = static_cast<std::size_t>(sx);
    if constexpr (Bits >= 24) {
      const std::uint8_t* p = source + first * (Bits / 8);
      if constexpr (!Keyed && Bits / 8 == Bytes) {
        std::memcpy(d, p, static_cast<std::size_t>(n) * Bytes);
        return;
      }
      // The key as the row stores it: blue lowest.
      const std::uint32_t key = Keyed ? static_cast<std::uint32_t>(GetBValue(*FKey)) |
                                            static_cast<std::uint32_t>(GetGValue(*FKey)) << 8 |
                                            static_cast<std::uint32_t>(GetRValue(*FKey)) << 16
                                      : 0;
      int i = 0;
      if constexpr (Keyed && Bits == 24) {
        // Transparent pixels come in runs, and so do the others: those go by memcpy into a
        // 24-bit row.
        auto bgrAt = [&](int at) {
          const std::uint8_t* q = p + static_cast<std::size_t>(at) * 3;
          std::uint32_t word;
          if (std::endian::native == std::endian::little && at + 1 < n) {
            // The byte past a pixel is the next one's; the last may end the storage.
            std::memcpy(&word, q, 4);
            return word & 0xFFFFFFu;
          }
          return static_cast<std::uint32_t>(q[0]) | static_cast<std::uint32_t>(q[1]) << 8 |
                 static_cast<std::uint32_t>(q[2]) << 16;
        };
        // Four transparent pixels at a time.
        auto fourKeys = [&](int at) {
          const std::uint8_t* q = p + static_cast<std::size_t>(at) * 3;
          std::uint64_t a;
          std::uint32_t b;
          std::memcpy(&a, q, 8);
          std::memcpy(&b, q + 8, 4);
          return a == FFourKeys8 && b == FFourKeys4;
        };
        while (i < n) {
          while (i + 4 <= n && fourKeys(i)) i += 4;
          while (i < n && bgrAt(i) == key) ++i;
          if constexpr (Bytes == 3) {
            const int start = i;
            while (i < n && bgrAt(i) != key) ++i;
            std::memcpy(d + static_cast<std::size_t>(start) * 3, p + static_cast<std::size_t>(start) * 3,
                        static_cast<std::size_t>(i - start) * 3);
          } else {
            for (std::uint32_t bgr; i < n && (bgr = bgrAt(i)) != key; ++i)
              Put<Bytes>(d + static_cast<std::size_t>(i) * Bytes, bgr);
          }
        }
        return;
      }
      if constexpr (std::endian::native == std::endian::little) {
        // All but the last pixel as one word each: the byte past a 24-bit pixel is the next
        // one's, and the last may end the storage.
        for (; i + 1 < n; ++i, p += Bits / 8, d += Bytes) {
          std::uint32_t word;
          std::memcpy(&word, p, 4);
          const std::uint32_t bgr = word & 0xFFFFFFu;
          if (Keyed && bgr == key) continue;
          Put<Bytes>(d, bgr);
        }
      }
      for (; i < n; ++i, p += Bits / 8, d += Bytes) {
        const std::uint32_t bgr = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                  static_cast<std::uint32_t>(p[2]) << 16;
        if (Keyed && bgr == key) continue;
        Put<Bytes>(d, bgr);
      }
    } else if constexpr (Bits == 4) {
      // Two pixels per source byte, the odd column at either end alone.
      const std::uint8_t* p = source + first / 2;
      int i = 0;
      if (first & 1) {
        Put<Bytes, Keyed>(d, *p++ & 15u);
        d += Bytes;
        ++i;
      }
      if constexpr (Keyed) {
        for (; i + 1 < n; i += 2, ++p, d += 2 * Bytes) {
          Put<Bytes, Keyed>(d, *p >> 4u);
          Put<Bytes, Keyed>(d + Bytes, *p & 15u);
        }
      } else {
        // Masks hold long runs of one byte: eight equal source bytes go as one block of
        // sixteen target pixels, made once per run.
        constexpr int Block = 16 * Bytes;
        std::uint8_t block[Block];
        for (; i + 15 < n;) {
          std::uint64_t word;
          std::memcpy(&word, p, 8);
          if (word != 0x0101010101010101u * *p) {
            std::memcpy(d, &FPairs[*p], 2 * Bytes);
            i += 2, ++p, d += 2 * Bytes;
            continue;
          }
          for (int k = 0; k < 8; ++k) std::memcpy(block + k * 2 * Bytes, &FPairs[*p], 2 * Bytes);
          const std::uint64_t run = word;
          do {
            std::memcpy(d, block, Block);
            i += 16, p += 8, d += Block;
          } while (i + 15 < n && (std::memcpy(&word, p, 8), word == run));
        }
        for (; i + 1 < n; i += 2, ++p, d += 2 * Bytes) std::memcpy(d, &FPairs[*p], 2 * Bytes);
      }
      if (i < n) Put<Bytes, Keyed>(d, *p >> 4u);
    } else {
      for (std::size_t c = first, last = first + static_cast<std::size_t>(n); c < last; ++c, d += Bytes) {
        const std::size_t bit = c * Bits;
        const unsigned index =
            (source[bit >> 3] >> (8 - Bits - static_cast<unsigned>(bit & 7))) & ((1u << Bits) - 1);
        if (Keyed && FSkip[index]) continue;
        Put<Bytes>(d, FTable[index]);
      }
    }
  }

  // The palette entry index at d, unless it is the transparent one.
  template <int Bytes, bool Keyed>
  void Put(std::uint8_t* d, unsigned index) const {
    if (Keyed && FSkip[index]) return;
    Put<Bytes>(d, FTable[index]);
  }

  template <int Bytes>
  static void Put(std::uint8_t* d, std::uint32_t bgr) {
    if constexpr (std::endian::native == std::endian::little) {
      // bgr's top byte is 0, the fourth byte of a 32-bit pixel.
      std::memcpy(d, &bgr, Bytes);
      return;
    }
    d[0] = static_cast<std::uint8_t>(bgr);
    d[1] = static_cast<std::uint8_t>(bgr >> 8);
    d[2] = static_cast<std::uint8_t>(bgr >> 16);
    if constexpr (Bytes == 4) d[3] = 0;
  }

  // Both pixels of each source byte at once, as the target stores them side by side: made on
  // a draw's first span, as a stretch that only picks never needs them.
  void MakePairs() const {
    if constexpr (std::endian::native == std::endian::little) {
      // A table entry's top byte is 0: the pair is the two entries side by side in one word.
      for (unsigned b = 0; b < 256; ++b)
        FPairs[b] = FTable[b >> 4] | static_cast<std::uint64_t>(FTable[b & 15]) << (8 * FTargetBytes);
      FPairsMade = true;
      return;
    }
    for (unsigned b = 0; b < 256; ++b) {
      std::uint8_t pair[8] = {};
      Put<3>(pair, FTable[b >> 4]);
      Put<3>(pair + FTargetBytes, FTable[b & 15]);
      std::memcpy(&FPairs[b], pair, sizeof pair);
    }
    FPairsMade = true;
  }

  // A 4-bit source picked straight from its columns, 16 target pixels at a time: masks hold
  // long runs of one byte, and where the bytes under a group's columns are all one byte whose
  // two pixels match, the group is one colour and goes as one block.
  template <int Bytes>
  void PickNibbles(const std::uint8_t* source, std::uint8_t* target, const int* columns, int x0, int from,
                   int end) const {
    while (from < end && columns[from - x0] < 0) ++from;
    while (end > from && columns[end - 1 - x0] < 0) --end;
    const int* column = columns + (from - x0);
    std::uint8_t* d = target + static_cast<std::size_t>(from) * Bytes;
    auto one = [&](std::size_t c) {
      Put<Bytes>(d, FTable[(source[c >> 1] >> ((~c & 1u) << 2)) & 15u]);
      d += Bytes;
    };
    int n = end - from;
    for (; n >= 16; n -= 16, column += 16) {
      const auto firstByte = static_cast<std::size_t>(column[0]) >> 1;
      const auto lastByte = static_cast<std::size_t>(column[15]) >> 1;
      const std::uint8_t b = source[firstByte];
      if ((b >> 4) == (b & 15u) && OneByte(source, firstByte, lastByte, b)) {
        if (b != FBlockByte) {
          for (int k = 0; k < 16; ++k) Put<Bytes>(FBlock + k * Bytes, FTable[b & 15u]);
          FBlockByte = b;
        }
        std::memcpy(d, FBlock, 16 * Bytes);
        d += 16 * Bytes;
        continue;
      }
      for (int k = 0; k < 16; ++k) one(static_cast<std::size_t>(column[k]));
    }
    for (int k = 0; k < n; ++k) one(static_cast<std::size_t>(column[k]));
  }

  // Whether bytes first to last (inclusive) of a row all equal b; false for more than 16,
  // which a group only spans when shrinking past half.
  static bool OneByte(const std::uint8_t* row, std::size_t first, std::size_t last, std::uint8_t b) {
    const std::size_t n = last - first + 1;
    if (n > 16) return false;
    if (n >= 8) {
      // Two words, overlapping when fewer than 16 bytes: neither reads past the last byte.
      const std::uint64_t all = 0x0101010101010101u * b;
      std::uint64_t head, tail;
      std::memcpy(&head, row + first, 8);
      std::memcpy(&tail, row + last - 7, 8);
      return head == all && tail == all;
    }
    for (std::size_t i = first + 1; i <= last; ++i)
      if (row[i] != b) return false;
    return true;
  }

  // An indexed row costs more a pixel to look up at scattered columns than to convert whole:
  // while the target takes a fair share of the source's columns, the columns it spans are
  // converted once and each target pixel is copied from there. False when that does not pay.
  bool Picked(const std::uint8_t* source, std::uint8_t* target, const int* columns, int x0, int from,
              int end) const {
    while (from < end && columns[from - x0] < 0) ++from;
    while (end > from && columns[end - 1 - x0] < 0) --end;
    if (from >= end) return true;
    const int first = columns[from - x0];
    const int span = columns[end - 1 - x0] - first + 1;
    if (span > 4 * (end - from)) return false;
    // A byte to spare: PickFrom reads 3-byte pixels as whole words.
    FConverted.resize(static_cast<std::size_t>(span) * static_cast<std::size_t>(FTargetBytes) + 1);
    Span(source, FConverted.data(), first, 0, span);
    if (FTargetBytes == 4)
      PickFrom<4>(target, columns, x0, from, end, first);
    else
      PickFrom<3>(target, columns, x0, from, end, first);
    return true;
  }

  template <int Bytes>
  void PickFrom(std::uint8_t* target, const int* columns, int x0, int from, int end, int first) const {
    const std::uint8_t* converted = FConverted.data();
    const int* column = columns + (from - x0);
    const int* const last = columns + (end - 1 - x0);
    std::uint8_t* d = target + static_cast<std::size_t>(from) * Bytes;
    if constexpr (Bytes == 3) {
      // Whole words: a pixel's fourth byte is the next one's first, which that one writes
      // again. The last pixel goes alone.
      for (; column < last; ++column, d += Bytes) {
        std::uint32_t word;
        std::memcpy(&word, converted + static_cast<std::size_t>(*column - first) * Bytes, 4);
        std::memcpy(d, &word, 4);
      }
    }
    for (; column <= last; ++column, d += Bytes)
      std::memcpy(d, converted + static_cast<std::size_t>(*column - first) * Bytes, Bytes);
  }

  template <int Bits, int Bytes>
  void Run(const std::uint8_t* source, std::uint8_t* target, const int* columns, int x0, int from,
           int end) const {
    // Nearest columns never go back: only the ends can lie outside the source.
    while (from < end && columns[from - x0] < 0) ++from;
    while (end > from && columns[end - 1 - x0] < 0) --end;
    const std::uint32_t key = FKey ? static_cast<std::uint32_t>(*FKey) : 0;
    std::uint8_t* d = target + static_cast<std::size_t>(from) * Bytes;
    for (int x = from; x < end; ++x, d += Bytes) {
      const auto column = static_cast<std::size_t>(columns[x - x0]);
      if constexpr (Bits >= 24) {
        const std::uint8_t* p = source + column * (Bits / 8);
        // TColor holds red lowest, the row blue lowest.
        if (FKey && (static_cast<std::uint32_t>(p[2]) | static_cast<std::uint32_t>(p[1]) << 8 |
                     static_cast<std::uint32_t>(p[0]) << 16) == key)
          continue;
        Put<Bytes>(d, static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                          static_cast<std::uint32_t>(p[2]) << 16);
      } else {
        unsigned index;
        if constexpr (Bits == 8) {
          index = source[column];
        } else if constexpr (Bits == 4) {
          index = (source[column >> 1] >> ((~column & 1u) << 2)) & 15u;
        } else {
          index = (source[column >> 3] >> (7 - (column & 7))) & 1u;
        }
        if (FSkip[index]) continue;
        Put<Bytes>(d, FTable[index]);
      }
    }
  }

  int FSourceBits;
  int FTargetBytes;
  std::optional<TColor> FKey;
  std::array<std::uint32_t, 256> FTable{};
  std::array<bool, 256> FSkip{};
  // For 4-bit sources without a transparent colour: the target bytes of both pixels of a byte.
  mutable std::array<std::uint64_t, 256> FPairs{};
  mutable bool FPairsMade = false;
  // PickNibbles' block of 16 pixels of one colour, and the source byte it was made from (256:
  // none yet).
  mutable std::uint8_t FBlock[16 * 4] = {};
  mutable unsigned FBlockByte = 256;
  std::uint64_t FFourKeys8 = 0;
  std::uint32_t FFourKeys4 = 0;
  // A row's converted source columns (Picked).
  mutable std::vector<std::uint8_t> FConverted;
};

bool SameLayout(const TBitmap& a, const TBitmap& b) {
  return a.PixelFormat() == b.PixelFormat() && a.BitsPerPixel() >= 8 && a.Palette() == b.Palette();
}

}  // namespace

void StretchBitmap(TDeviceContext& dc, const TRect& dest, const TBitmap& src, const TRect& srcRect,
                   std::uint32_t rop, std::optional<TColor> key) {
  TBitmap* target = dc.Target();
  if (target == nullptr || target->Empty() || src.Empty()) return;
  const int dw = dest.Width(), dh = dest.Height(), sw = srcRect.Width(), sh = srcRect.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;

  // Reading and writing the same pixels needs a snapshot of the source.
  TBitmap snapshot;
  const TBitmap* s = &src;
  if (&src == target) {
    snapshot.Assign(&src);
    s = &snapshot;
  }

  const TRect devDest = OffsetRect(dest, dc.Origin().X, dc.Origin().Y);
  TRegion clip = dc.EffectiveClip();
  clip.Intersect(devDest);
  if (clip.IsEmpty()) return;

  const std::uint8_t table = static_cast<std::uint8_t>(rop >> 16);
  const TColor pattern = ColorToRGB(dc.BrushColor());
  const bool monoSource = s->Monochrome() && target->PixelFormat() != pf1bit;
  const TColor mono[2] = {ColorToRGB(dc.TextColor()), ColorToRGB(dc.BkColor())};
  const bool plainCopy = rop == SRCCOPY && !key && !monoSource;
  const bool rawRows = plainCopy && dw == sw && dh == sh && SameLayout(*s, *target);
  const int bytesPerPixel = target->BitsPerPixel() / 8;
  // 24 and 32-bit targets take the colour's bytes directly.
  const bool direct = target->PixelFormat() == pf24bit || target->PixelFormat() == pf32bit;
  // Other plain and transparent copies into such targets go row by row as well.
  std::optional<RowConverter> convertRow;
  if (!rawRows && direct && rop == SRCCOPY && !monoSource) convertRow.emplace(*s, bytesPerPixel, key);

  // Source column per target column over the clip box; -1 where the source has none.
  const TRect box = clip.Box();
  std::vector<int> columns(static_cast<std::size_t>(box.Width()));
  const int sourceWidth = s->Width();
  if (dw == sw) {
    // At natural size a plain shift, which the compiler turns into whole vectors at a time.
    const int shift = srcRect.Left - devDest.Left;
    for (int x = box.Left; x < box.Right; ++x) {
      const int sx = x + shift;
      columns[static_cast<std::size_t>(x - box.Left)] =
          static_cast<unsigned>(sx) < static_cast<unsigned>(sourceWidth) ? sx : -1;
    }
  } else {
    for (int x = box.Left; x < box.Right; ++x) {
      const int sx = Nearest(x - devDest.Left, srcRect.Left, sw, dw);
      columns[static_cast<std::size_t>(x - box.Left)] = sx >= 0 && sx < sourceWidth ? sx : -1;
    }
  }

  IndexCache toIndex(*target);
  const PixelReader pixelOf(*s);
  // Nearest-pixel columns never go back, so the ones with a source form one span.
  int validFrom = box.Left, validEnd = box.Right;
  while (validFrom < validEnd && columns[static_cast<std::size_t>(validFrom - box.Left)] < 0) ++validFrom;
  while (validEnd > validFrom && columns[static_cast<std::size_t>(validEnd - 1 - box.Left)] < 0) --validEnd;
  // A plain copy writes every target pixel of that span: a row from the same source row as
  // the one above is a copy of it.
  const bool repeatRows = !key && (rawRows || convertRow);
  for (const TRect& r : clip.Rects()) {
    const int from = std::max(r.Left, validFrom), end = std::min(r.Right, validEnd);
    int lastSy = -1;
    for (int y = r.Top; y < r.Bottom; ++y) {
      int sy = dh == sh ? srcRect.Top + (y - devDest.Top) : Nearest(y - devDest.Top, srcRect.Top, sh, dh);
      if (sy < 0 || sy >= s->Height()) continue;
      if (repeatRows) {
        if (from >= end) break;
        const auto offset = static_cast<std::size_t>(from) * static_cast<std::size_t>(bytesPerPixel);
        if (sy == lastSy) {
          std::memcpy(target->ScanLine(y) + offset, target->ScanLine(y - 1) + offset,
                      static_cast<std::size_t>(end - from) * static_cast<std::size_t>(bytesPerPixel));
          continue;
        }
        lastSy = sy;
        if (rawRows) {
          const int sx = columns[static_cast<std::size_t>(from - box.Left)];
          std::memcpy(target->ScanLine(y) + offset,
                      s->ScanLine(sy) + static_cast<std::size_t>(sx) * static_cast<std::size_t>(bytesPerPixel),
                      static_cast<std::size_t>(end - from) * static_cast<std::size_t>(bytesPerPixel));
          continue;
        }
      }
      int x = r.Left;
      const std::uint8_t* sourceRow = s->ScanLine(sy);
      std::uint8_t* targetRow = target->ScanLine(y);
      if (convertRow) {
        (*convertRow)(sourceRow, targetRow, columns.data(), box.Left, x, r.Right, dw == sw);
        continue;
      }
      for (; x < r.Right; ++x) {
        int sx = columns[static_cast<std::size_t>(x - box.Left)];
        if (sx < 0) continue;
        TColor c = pixelOf(sourceRow, sx);
        if (key && c == *key) continue;
        if (monoSource) c = mono[c == clWhite ? 1 : 0];
        if (!plainCopy) c = ApplyRop(table, pattern, c, target->GetPixel(x, y));
        if (direct)
          PutRgb(targetRow, x, bytesPerPixel, c);
        else
          target->SetIndex(x, y, toIndex(c));
      }
    }
  }
}

void FillArea(TDeviceContext& dc, const TRect& dest, TColor color, TFillMode mode) {
  TBitmap* target = dc.Target();
  if (target == nullptr || target->Empty()) return;
  TRegion clip = dc.EffectiveClip();
  clip.Intersect(OffsetRect(dest, dc.Origin().X, dc.Origin().Y));
  color = ColorToRGB(color);
  IndexCache toIndex(*target);
  const std::uint32_t value = toIndex(color);
  const bool direct = mode == TFillMode::Copy && (target->PixelFormat() == pf24bit || target->PixelFormat() == pf32bit);
  const int bytesPerPixel = target->BitsPerPixel() / 8;
  for (const TRect& r : clip.Rects()) {
    for (int y = r.Top; y < r.Bottom; ++y) {
      if (direct) {
        // The rectangle's first row pixel by pixel, the others as copies of it.
        std::uint8_t* row = target->ScanLine(y) + static_cast<std::size_t>(r.Left) * bytesPerPixel;
        if (y == r.Top) {
          // One pixel, then the filled part doubled.
          PutRgb(row, 0, bytesPerPixel, color);
          const auto bytes = static_cast<std::size_t>(r.Width()) * static_cast<std::size_t>(bytesPerPixel);
          for (auto done = static_cast<std::size_t>(bytesPerPixel); done < bytes; done *= 2)
            std::memcpy(row + done, row, std::min(done, bytes - done));
        } else {
          std::memcpy(row, target->ScanLine(r.Top) + static_cast<std::size_t>(r.Left) * bytesPerPixel,
                      static_cast<std::size_t>(r.Width()) * bytesPerPixel);
        }
        continue;
      }
      for (int x = r.Left; x < r.Right; ++x) {
        switch (mode) {
          case TFillMode::Copy: target->SetIndex(x, y, value); break;
          case TFillMode::Invert: target->SetIndex(x, y, toIndex(~target->GetPixel(x, y) & 0xFFFFFF)); break;
          case TFillMode::Xor: target->SetIndex(x, y, toIndex(target->GetPixel(x, y) ^ color)); break;
        }
      }
    }
  }
}

}  // namespace pipsnip::detail
