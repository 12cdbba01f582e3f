#include "platform/graphics/BmpCodec.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/base/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PictureSource.h"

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
  std::uint32_t alphaMask = 0;  // 32-bit masked pixels only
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
        // The headers of 56 bytes and more hold an alpha mask after the colours'.
        if (infoSize >= 56 && h.bits == 32) h.alphaMask = U32(info + 52);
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

// Thrown by the reader at the end of the data; its caller decides whether that is damage.
struct OutOfData {};

// A cursor over the pixel data, read from the source in chunks, that refuses to run past the
// end of the data.
class Reader {
 public:
  Reader(const TPictureSource& source, std::uint64_t from) : source_(source), at_(from) {}
  std::uint8_t Byte() {
    if (next_ == end_) Fill();
    return *next_++;
  }
  void Skip(std::size_t n) {
    for (; n > 0; --n) Byte();
  }

 private:
  void Fill() {
    const std::size_t got = source_.ReadAt(at_, chunk_, sizeof chunk_);
    if (got == 0) throw OutOfData();
    at_ += got;
    next_ = chunk_;
    end_ = chunk_ + got;
  }

  const TPictureSource& source_;
  std::uint64_t at_;
  std::uint8_t chunk_[4096];
  const std::uint8_t* next_ = chunk_;
  const std::uint8_t* end_ = chunk_;
};

// Decodes the RLE stream into the rows and columns of area (out holds the area, index 0 where
// the codes skip). Rows in the file run bottom-up, so the stream stops after the area's top
// row when rows remain above it. A picture may end early, with its end code or with a delta
// past the area; the pixels not reached keep index 0. A stream that has drawn the whole area
// needs no end code either. Only data that runs out inside the area, without an end code, is
// a broken file, and so is a cursor leaving the picture through the top or by a delta. A run
// past the right edge is cut there, as other readers cut it. The work is bounded by the data
// and the area, whatever size the header claims.
void DecodeRle(Reader& in, std::int64_t width, std::int64_t height, const TRect& area, TBitmap& out,
               bool fourBit) {
  std::int64_t x = 0, row = 0;  // row counts from the bottom
  const std::int64_t firstRow = height - area.Bottom, lastRow = height - 1 - area.Top;
  auto passedArea = [&] { return row > lastRow || (row == lastRow && x >= area.Right); };
  // Count pixels from x on this row; value(i) is the index of the i-th.
  auto put = [&](int count, auto value) {
    if (row >= height) Invalid();
    if (row >= firstRow && row <= lastRow) {
      const int y = static_cast<int>(lastRow - row);
      const std::int64_t from = std::max<std::int64_t>(x, area.Left), to = std::min<std::int64_t>(x + count, area.Right);
      for (std::int64_t at = from; at < to; ++at)
        out.SetIndex(static_cast<int>(at - area.Left), y, value(static_cast<int>(at - x)));
    }
    x = std::min(x + count, width);
  };
  try {
    // Rows above the area are not read; a stream read to its top is checked to its end.
    while (row <= lastRow || lastRow == height - 1) {
      std::uint8_t count = in.Byte();
      std::uint8_t value = in.Byte();
      if (count > 0) {
        put(count, [&](int i) -> std::uint32_t { return fourBit ? ((i & 1) ? value & 0x0F : value >> 4) : value; });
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
        const std::size_t bytes = fourBit ? (value + 1u) / 2 : value;
        std::uint8_t literal[256];
        for (std::size_t i = 0; i < bytes; ++i) literal[i] = in.Byte();
        put(value, [&](int i) -> std::uint32_t {
          return !fourBit ? literal[i] : (i & 1) ? literal[i / 2] & 0x0F : literal[i / 2] >> 4;
        });
        if (bytes & 1) in.Skip(1);
      }
    }
  } catch (const OutOfData&) {
    if (!passedArea()) Invalid();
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

BmpFile::BmpFile(std::shared_ptr<const TPictureSource> source) : FSource(std::move(source)) {
  // Everything before the pixels that the reader looks at lies in the first bytes: the
  // largest header, its masks and a colour table of 256 entries.
  std::uint8_t head[kFileHeader + 124 + 12 + 256 * 4];
  const std::size_t size = FSource->ReadAt(0, head, sizeof head);
  const Header h = ParseHeader(head, size);
  FPixelsAt = U32(head + 10);
  const std::size_t paletteEnd = h.paletteAt + h.paletteEntries * h.paletteEntrySize;
  if (FPixelsAt < paletteEnd || FPixelsAt > FSource->Size()) Invalid();
  FWidth = static_cast<int>(h.width);
  FHeight = static_cast<int>(h.height);
  FBits = h.bits;
  FCompression = h.compression;
  FTopDown = h.topDown;
  for (int i = 0; i < 3; ++i) FMasks[i] = h.masks[i];
  FAlphaMask = h.alphaMask;
  FFormat = FormatFor(h.bits);
  FFileStride = TBitmap::StrideOf(FWidth, h.bits);
  if (FCompression == kRgb || FCompression == kBitfields) {
    // Every row must be in the file.
    if (FFileStride > (FSource->Size() - FPixelsAt) / static_cast<std::uint64_t>(FHeight)) Invalid();
  }
  for (std::size_t i = 0; i < h.paletteEntries; ++i) {
    const std::uint8_t* e = head + h.paletteAt + i * h.paletteEntrySize;
    FPalette.push_back(RGB(e[2], e[1], e[0]));
  }
}

BmpFile::~BmpFile() = default;

void BmpFile::ReadArea(const TRect& area, TBitmap& out, bool ontoWhite) const {
  if (area.Left < 0 || area.Top < 0 || area.Right > FWidth || area.Bottom > FHeight || area.IsEmpty() ||
      out.Width() != area.Width() || out.Height() != area.Height() || out.PixelFormat() != FFormat)
    throw EInvalidGraphic();
  if (FCompression == kRle8 || FCompression == kRle4) {
    for (int y = 0; y < out.Height(); ++y) std::memset(out.ScanLine(y), 0, out.Stride());
    Reader in(*FSource, FPixelsAt);
    DecodeRle(in, FWidth, FHeight, area, out, FCompression == kRle4);
    return;
  }
  const Channel r(FMasks[0]), g(FMasks[1]), b(FMasks[2]), a(ontoWhite ? FAlphaMask : 0);
  const bool masked = FBits == 16 || FCompression == kBitfields;
  // The bytes of a row that hold the area's columns.
  const std::size_t first = static_cast<std::size_t>(area.Left) * static_cast<std::size_t>(FBits) / 8;
  const std::size_t last = (static_cast<std::size_t>(area.Right) * static_cast<std::size_t>(FBits) + 7) / 8;
  const int skipped = static_cast<int>(first * 8 / static_cast<std::size_t>(FBits));  // pixels before `first`
  std::vector<std::uint8_t> span(last - first);
  for (int y = area.Top; y < area.Bottom; ++y) {
    const std::uint64_t fileRow = static_cast<std::uint64_t>(FTopDown ? y : FHeight - 1 - y);
    if (FSource->ReadAt(FPixelsAt + fileRow * FFileStride + first, span.data(), span.size()) != span.size())
      Invalid();
    const int outY = y - area.Top;
    std::uint8_t* dst = out.ScanLine(outY);
    if (FBits >= 24 && !masked) {
      std::memcpy(dst, span.data(), span.size());
      if (FBits == 32)
        for (int x = 0; x < area.Width(); ++x) dst[4 * x + 3] = 0;
      continue;
    }
    if (FBits <= 8 && skipped == area.Left) {
      // Packed indices that start on a byte: the file's row is the bitmap's row. Pixels past
      // the area in the last byte are cleared, as a bitmap's padding is.
      std::memcpy(dst, span.data(), span.size());
      const std::size_t used = static_cast<std::size_t>(area.Width()) * static_cast<std::size_t>(FBits) % 8;
      if (used != 0) dst[span.size() - 1] &= static_cast<std::uint8_t>(0xFF00u >> used);
      continue;
    }
    for (int x = area.Left; x < area.Right; ++x) {
      const int outX = x - area.Left;
      if (masked) {
        const std::uint8_t* p = span.data() + static_cast<std::size_t>(outX) * static_cast<std::size_t>(FBits / 8);
        const std::uint32_t v = FBits == 16 ? U16(p) : U32(p);
        if (a.mask != 0) {
          const int alpha = a.Get(v);
          const auto onWhite = [alpha](int c) { return (c * alpha + 255 * (255 - alpha) + 127) / 255; };
          out.SetIndex(outX, outY, RGB(onWhite(r.Get(v)), onWhite(g.Get(v)), onWhite(b.Get(v))));
        } else {
          out.SetIndex(outX, outY, RGB(r.Get(v), g.Get(v), b.Get(v)));
        }
        continue;
      }
      // 1, 4 and 8 bits: the index of pixel x, the leftmost in the high bits.
      const int at = x - skipped;
      const std::size_t bit = static_cast<std::size_t>(at) * static_cast<std::size_t>(FBits);
      const int shift = 8 - FBits - static_cast<int>(bit % 8);
      out.SetIndex(outX, outY, (span[bit / 8] >> shift) & ((1u << FBits) - 1));
    }
  }
}

void ReadBmp(const std::uint8_t* data, std::size_t size, TBitmap& out, std::size_t maxBytes) {
  if (data == nullptr) Invalid();
  BmpFile file(TPictureSource::FromBytes(std::vector<std::uint8_t>(data, data + size)));
  const std::size_t stride = TBitmap::StrideOf(file.Width(), TBitmap::BitsOf(file.Format()));
  if (stride > maxBytes / static_cast<std::size_t>(file.Height())) Invalid();
  TBitmap result;
  result.SetPixelFormat(file.Format());
  if (!file.Palette().empty()) result.SetPalette(file.Palette());
  result.SetSize(file.Width(), file.Height());
  file.ReadArea(Rect(0, 0, file.Width(), file.Height()), result);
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
