/*
 * Reads the first image of an icon file held in memory. It checks the directory and the image's
 * info header, then rebuilds the colour rows as a standalone BMP file in a new buffer so that
 * ReadBmp decodes them. It copies the 1-bit AND mask rows itself into a separate bitmap. Every
 * size is checked against the buffer before pixel bytes are touched, and any failure becomes
 * EInvalidGraphic with SInvalidIcon.
 */
#include "platform/graphics/IcoCodec.h"

#include <cstring>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/base/ResourceStrings.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpCodec.h"

namespace pipsnip::detail {

namespace {

// Byte sizes of the icon directory header, one directory entry, the 40-byte info header, and the
// BMP file header that is put in front of the rows for ReadBmp.
constexpr std::size_t kDirSize = 6, kEntrySize = 16, kInfoSize = 40, kFileHeader = 14;

[[noreturn]] void Invalid() { throw EInvalidGraphic(SInvalidIcon); }

std::uint32_t U16(const std::uint8_t* p) { return p[0] | p[1] << 8; }
std::uint32_t U32(const std::uint8_t* p) {
  // Little-endian reads; the casts keep p[3] << 24 from landing in the sign bit of an int.
  return static_cast<std::uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

void ReadIco(const std::uint8_t* data, std::size_t size, TBitmap& image, TBitmap& mask) {
  if (data == nullptr || size < kDirSize + kEntrySize) Invalid();
  // The reserved word must be 0 and the type must be 1.
  if (U16(data) != 0 || U16(data + 2) != 1) Invalid();
  if (U16(data + 4) == 0) Invalid();
  // Only the first directory entry counts; its size bytes are taken from the image header.
  const std::uint8_t* entry = data + kDirSize;
  // Bytes 8 and 12 of the entry hold the image's length and its offset from the start of the file.
  const std::size_t length = U32(entry + 8), offset = U32(entry + 12);
  // Written as length > size - offset so that it cannot overflow; the subtraction is safe because
  // offset <= size was tested first.
  if (offset > size || length > size - offset) Invalid();
  const std::uint8_t* dib = data + offset;
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
  if (length >= 4 && std::memcmp(dib, kPng, 4) == 0) Invalid();  // large icons; not read here
  if (length < kInfoSize || U32(dib) != kInfoSize) Invalid();

  const auto width = static_cast<std::int32_t>(U32(dib + 4));
  // The stored height covers the colour rows and the mask rows together, so a 32x32 icon stores
  // 64.
  const auto doubled = static_cast<std::int32_t>(U32(dib + 8));
  const std::uint32_t bits = U16(dib + 14), compression = U32(dib + 16), colorsUsed = U32(dib + 32);
  // Bottom-up rows only; the height counts the colour rows and the mask rows.
  if (width <= 0 || width > kMaxIconSide || doubled <= 0 || doubled % 2 != 0 || doubled / 2 > kMaxIconSide)
    Invalid();
  if (compression != 0) Invalid();
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) Invalid();
  const int height = doubled / 2;
  if (bits <= 8 && colorsUsed > (1u << bits)) Invalid();
  // A count of 0 means a full table: at 4 bits that is 16 entries, so 64 bytes.
  const std::size_t paletteBytes = bits <= 8 ? 4 * (colorsUsed != 0 ? colorsUsed : 1u << bits) : 0;
  const std::size_t colourBytes = TBitmap::StrideOf(width, static_cast<int>(bits)) * height;
  const std::size_t maskStride = TBitmap::StrideOf(width, 1);
  const std::size_t pixelsAt = kInfoSize + paletteBytes;
  if (length < pixelsAt + colourBytes + maskStride * height) Invalid();

  // The colour rows are an ordinary bitmap once the header counts them alone.
  std::vector<std::uint8_t> bmp(kFileHeader + pixelsAt + colourBytes);
  bmp[0] = 'B';
  bmp[1] = 'M';
  Put32(bmp.data() + 2, static_cast<std::uint32_t>(bmp.size()));
  Put32(bmp.data() + 10, static_cast<std::uint32_t>(kFileHeader + pixelsAt));
  std::memcpy(bmp.data() + kFileHeader, dib, pixelsAt + colourBytes);
  // The info header's height (at offset 8) is overwritten with the icon's height, so ReadBmp reads
  // only the colour rows and never the mask.
  Put32(bmp.data() + kFileHeader + 8, static_cast<std::uint32_t>(height));
  TBitmap colours;
  try {
    ReadBmp(bmp.data(), bmp.size(), colours);
  } catch (const EInvalidGraphic&) {
    // A BMP error is re-raised as an icon error, so callers see a single message.
    Invalid();
  }
  colours.SetPixelFormat(pf32bit);

  TBitmap andMask(width, height, pf1bit);
  andMask.SetPalette({clBlack, clWhite});
  const std::uint8_t* maskRows = dib + pixelsAt + colourBytes;
  // Mask rows are stored bottom-up, so file row 0 is the picture's last line.
  for (int row = 0; row < height; ++row)
    std::memcpy(andMask.ScanLine(height - 1 - row), maskRows + row * maskStride, maskStride);

  // The outputs are assigned only after every step has succeeded, so a failure leaves image and
  // mask untouched.
  image.Assign(&colours);
  mask.Assign(&andMask);
}

}  // namespace pipsnip::detail
