#include "platform/graphics/BmpCodec.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/base/Exceptions.h"
#include "platform/graphics/Bitmap.h"

namespace pipsnip::detail {

namespace {

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;
constexpr std::size_t kFileHeader = 14;

[[noreturn]] void Invalid() { throw EInvalidGraphic(); }

std::uint32_t U16(const std::uint8_t* p) { return p[0] | p[1] << 8; }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// One channel of a masked pixel, scaled to 0..255.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;

  explicit Channel(std::uint32_t m = 0) : mask(m) {
    if (mask == 0) return;
    while (((mask >> shift) & 1) == 0) ++shift;
    max = mask >> shift;
  }
  int Get(std::uint32_t pixel) const {
    if (max == 0) return 0;
    return static_cast<int>((static_cast<std::uint64_t>((pixel & mask) >> shift) * 255 + max / 2) / max);
  }
};

struct Header {
  std::int64_t width = 0;
  std::int64_t height = 0;  // positive; topDown tells the row order
  bool topDown = false;
  int bits = 0;
  std::uint32_t compression = kRgb;
  std::size_t paletteAt = 0;
  std::size_t paletteEntries = 0;
  std::size_t paletteEntrySize = 4;
  std::uint32_t masks[3] = {0, 0, 0};
};

Header ParseHeader(const std::uint8_t* data, std::size_t size) {
  if (size < kFileHeader + 4 || data[0] != 'B' || data[1] != 'M') Invalid();
  Header h;
  std::size_t infoSize = U32(data + kFileHeader);
  const std::uint8_t* info = data + kFileHeader;
  if (infoSize > size - kFileHeader) Invalid();
  std::uint32_t colorsUsed = 0;
  if (infoSize == 12) {
    h.width = U16(info + 4);
    h.height = U16(info + 6);
    h.bits = static_cast<int>(U16(info + 10));
    h.paletteEntrySize = 3;
  } else if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124) {
    h.width = static_cast<std::int32_t>(U32(info + 4));
    std::int64_t height = static_cast<std::int32_t>(U32(info + 8));
    h.topDown = height < 0;
    h.height = height < 0 ? -height : height;
    h.bits = static_cast<int>(U16(info + 14));
    h.compression = U32(info + 16);
    colorsUsed = U32(info + 32);
  } else {
    Invalid();
  }
  if (h.width <= 0 || h.height <= 0 || h.width > std::numeric_limits<std::int32_t>::max() ||
      h.height > std::numeric_limits<std::int32_t>::max()) {
    Invalid();
  }

  std::size_t afterInfo = kFileHeader + infoSize;
  switch (h.compression) {
    case kRgb:
      if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32) Invalid();
      if (h.bits == 16) {
        h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
      }
      break;
    case kRle8:
      if (h.bits != 8 || h.topDown) Invalid();
      break;
    case kRle4:
      if (h.bits != 4 || h.topDown) Invalid();
      break;
    case kBitfields:
      if (h.bits != 16 && h.bits != 32) Invalid();
      if (infoSize == 40) {
        // The masks follow a plain info header.
        if (size - afterInfo < 12) Invalid();
        for (int i = 0; i < 3; ++i) h.masks[i] = U32(data + afterInfo + 4 * i);
        afterInfo += 12;
      } else {
        for (int i = 0; i < 3; ++i) h.masks[i] = U32(info + 40 + 4 * i);
      }
      break;
    default: Invalid();
  }

  h.paletteAt = afterInfo;
  if (h.bits <= 8) {
    std::size_t full = std::size_t{1} << h.bits;
    if (colorsUsed > full) Invalid();
    h.paletteEntries = colorsUsed != 0 ? colorsUsed : full;
    if ((size - afterInfo) / h.paletteEntrySize < h.paletteEntries) Invalid();
  }
  return h;
}

// A cursor over the pixel data that refuses to run past its end.
class Reader {
 public:
  Reader(const std::uint8_t* p, std::size_t n) : p_(p), n_(n) {}
  std::uint8_t Byte() {
    if (at_ >= n_) Invalid();
    return p_[at_++];
  }
  void Skip(std::size_t n) {
    if (n > n_ - at_) Invalid();
    at_ += n;
  }
  std::size_t Offset() const { return at_; }

 private:
  const std::uint8_t* p_;
  std::size_t n_;
  std::size_t at_ = 0;
};

// Rows in the file run bottom-up; a cursor leaving the picture is a broken file.
void DecodeRle(Reader& in, TBitmap& out, bool fourBit) {
  const std::int64_t width = out.Width(), height = out.Height();
  std::int64_t x = 0, row = 0;  // row counts from the bottom
  auto put = [&](std::uint32_t index) {
    if (x >= width || row >= height) Invalid();
    out.SetIndex(static_cast<int>(x++), static_cast<int>(height - 1 - row), index);
  };
  for (;;) {
    std::uint8_t count = in.Byte();
    std::uint8_t value = in.Byte();
    if (count > 0) {
      for (int i = 0; i < count; ++i) put(fourBit ? ((i & 1) ? value & 0x0F : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      if (++row > height) Invalid();
    } else if (value == 1) {  // end of picture
      return;
    } else if (value == 2) {  // move by (dx, dy)
      int dx = in.Byte(), dy = in.Byte();
      x += dx;
      row += dy;
      if (x > width || row > height) Invalid();
    } else {  // `value` literal pixels, padded to an even number of bytes
      std::size_t bytes = fourBit ? (value + 1u) / 2 : value;
      std::uint8_t b = 0;
      for (int i = 0; i < value; ++i) {
        if (!fourBit) {
          put(in.Byte());
        } else {
          if ((i & 1) == 0) b = in.Byte();
          put((i & 1) ? b & 0x0F : b >> 4);
        }
      }
      if (bytes & 1) in.Skip(1);
    }
  }
}

TPixelFormat FormatFor(int bits) {
  switch (bits) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 32: return pf32bit;
    default: return pf24bit;
  }
}

void Put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

}  // namespace

void ReadBmp(const std::uint8_t* data, std::size_t size, TBitmap& out, std::size_t maxBytes) {
  if (data == nullptr) Invalid();
  Header h = ParseHeader(data, size);
  std::size_t pixelsAt = U32(data + 10);
  std::size_t paletteEnd = h.paletteAt + h.paletteEntries * h.paletteEntrySize;
  if (pixelsAt < paletteEnd || pixelsAt > size) Invalid();

  const int width = static_cast<int>(h.width), height = static_cast<int>(h.height);
  TPixelFormat format = FormatFor(h.bits);
  int outBits = TBitmap::BitsOf(format);
  std::size_t outStride = TBitmap::StrideOf(width, outBits);
  if (outStride > maxBytes / static_cast<std::size_t>(height)) Invalid();

  const std::uint8_t* pixels = data + pixelsAt;
  std::size_t available = size - pixelsAt;
  std::size_t fileStride = TBitmap::StrideOf(width, h.bits);
  if (h.compression == kRgb || h.compression == kBitfields) {
    if (fileStride > available / static_cast<std::size_t>(height)) Invalid();
  }

  TBitmap result;
  result.SetPixelFormat(format);
  if (h.bits <= 8) {
    std::vector<TColor> palette(h.paletteEntries);
    for (std::size_t i = 0; i < h.paletteEntries; ++i) {
      const std::uint8_t* e = data + h.paletteAt + i * h.paletteEntrySize;
      palette[i] = RGB(e[2], e[1], e[0]);
    }
    result.SetPalette(std::move(palette));
  }
  result.SetSize(width, height);

  if (h.compression == kRle8 || h.compression == kRle4) {
    // Pixels the codes skip show the first palette entry.
    for (int y = 0; y < height; ++y) std::memset(result.ScanLine(y), 0, result.Stride());
    Reader in(pixels, available);
    DecodeRle(in, result, h.compression == kRle4);
  } else {
    const Channel r(h.masks[0]), g(h.masks[1]), b(h.masks[2]);
    const bool masked = h.bits == 16 || h.compression == kBitfields;
    for (int fileRow = 0; fileRow < height; ++fileRow) {
      const std::uint8_t* src = pixels + static_cast<std::size_t>(fileRow) * fileStride;
      std::uint8_t* dst = result.ScanLine(h.topDown ? fileRow : height - 1 - fileRow);
      if (!masked) {
        std::memcpy(dst, src, std::min(fileStride, result.Stride()));
        if (h.bits == 32) {
          for (int x = 0; x < width; ++x) dst[4 * x + 3] = 0;
        }
        continue;
      }
      for (int x = 0; x < width; ++x) {
        std::uint32_t v = h.bits == 16 ? U16(src + 2 * x) : U32(src + 4 * x);
        result.SetIndex(x, h.topDown ? fileRow : height - 1 - fileRow, RGB(r.Get(v), g.Get(v), b.Get(v)));
      }
    }
  }
  out.Assign(&result);
}

std::vector<std::uint8_t> WriteBmp(const TBitmap& bitmap) {
  const int bits = bitmap.BitsPerPixel();
  const int width = bitmap.Width(), height = bitmap.Height();
  const std::size_t stride = TBitmap::StrideOf(width, bits);
  const std::size_t paletteBytes = bits <= 8 ? (std::size_t{4} << bits) : 0;
  const std::size_t pixelsAt = kFileHeader + 40 + paletteBytes;
  const std::size_t imageBytes = stride * static_cast<std::size_t>(std::max(height, 0));
  std::vector<std::uint8_t> file(pixelsAt + imageBytes, 0);
  if (file.size() > std::numeric_limits<std::uint32_t>::max()) throw EInvalidGraphic();

  std::uint8_t* p = file.data();
  p[0] = 'B';
  p[1] = 'M';
  Put32(p + 2, static_cast<std::uint32_t>(file.size()));
  Put32(p + 10, static_cast<std::uint32_t>(pixelsAt));
  std::uint8_t* info = p + kFileHeader;
  Put32(info, 40);
  Put32(info + 4, static_cast<std::uint32_t>(width));
  Put32(info + 8, static_cast<std::uint32_t>(height));
  Put16(info + 12, 1);
  Put16(info + 14, static_cast<std::uint32_t>(bits));
  Put32(info + 16, kRgb);
  Put32(info + 20, static_cast<std::uint32_t>(imageBytes));
  Put32(info + 24, 3780);  // 96 dots per inch
  Put32(info + 28, 3780);
  if (bits <= 8) {
    Put32(info + 32, 1u << bits);
    const auto& palette = bitmap.Palette();
    for (std::size_t i = 0; i < palette.size() && i < (std::size_t{1} << bits); ++i) {
      std::uint8_t* e = info + 40 + 4 * i;
      e[0] = static_cast<std::uint8_t>(GetBValue(palette[i]));
      e[1] = static_cast<std::uint8_t>(GetGValue(palette[i]));
      e[2] = static_cast<std::uint8_t>(GetRValue(palette[i]));
    }
  }
  for (int y = 0; y < height; ++y) {
    std::memcpy(p + pixelsAt + static_cast<std::size_t>(height - 1 - y) * stride, bitmap.ScanLine(y), stride);
  }
  return file;
}

}  // namespace pipsnip::detail
