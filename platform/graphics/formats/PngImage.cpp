#include "platform/graphics/formats/PngImage.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/formats/DecodeBudget.h"
#include "platform/graphics/formats/ExifOrientation.h"
#include "platform/graphics/PictureSource.h"

using pipsnip::detail::BlendOntoWhite;
using pipsnip::detail::CheckBudget;
using pipsnip::detail::DecodeWorkBudget;
using pipsnip::detail::RaiseDamaged;

namespace {

// One libpng read. libpng reports errors by a long jump; the functions that arm it hold no
// object that needs destroying, and everything they fill is made before.
struct PngReader {
  explicit PngReader(std::FILE* file) {
    Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
    if (Png != nullptr) Info = png_create_info_struct(Png);
    if (Png == nullptr || Info == nullptr) {
      png_destroy_read_struct(&Png, &Info, nullptr);
      RaiseDamaged("PNG", "out of memory");
    }
    png_init_io(Png, file);
  }
  ~PngReader() { png_destroy_read_struct(&Png, &Info, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  static void OnError(png_structp png, png_const_charp message) {
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    std::snprintf(reader->Message, sizeof reader->Message, "%s", message);
    png_longjmp(png, 1);
  }
  static void OnWarning(png_structp, png_const_charp) {}

  png_structp Png = nullptr;
  png_infop Info = nullptr;
  char Message[200] = "";
  png_uint_32 Width = 0;
  png_uint_32 Height = 0;
  int Channels = 0;  // of the rows as read: 3 (blue, green, red), 4 (with alpha) or 1 (an index)
  int Passes = 1;
  bool Gray = false;  // stored as grey levels
  bool Indexed = false;  // rows of palette indices
};

// Palette indices to blue, green, red on white (the palette's transparency laid on white).
void LookUp(PngReader& r, const png_byte* indices, std::uint8_t* bgr, int count) {
  png_colorp palette = nullptr;
  int colours = 0;
  png_get_PLTE(r.Png, r.Info, &palette, &colours);
  png_bytep alpha = nullptr;
  int alphas = 0;
  png_color_16p grey = nullptr;
  png_get_tRNS(r.Png, r.Info, &alpha, &alphas, &grey);
  std::vector<std::uint8_t> bgra(static_cast<std::size_t>(count) * 4);
  for (int x = 0; x < count; ++x) {
    const int index = indices[x];
    if (index >= colours) RaiseDamaged("PNG", "palette index beyond the palette");
    std::uint8_t* pixel = &bgra[static_cast<std::size_t>(x) * 4];
    pixel[0] = palette[index].blue, pixel[1] = palette[index].green, pixel[2] = palette[index].red;
    pixel[3] = alpha != nullptr && index < alphas ? alpha[index] : 255;
  }
  BlendOntoWhite(bgra.data(), bgr, count);
}

// Reads the chunks up to the pixels and sets up rows of 8-bit blue, green, red (and alpha).
bool ReadInfo(PngReader& r) {
  if (setjmp(png_jmpbuf(r.Png))) return false;
  png_read_info(r.Png, r.Info);
  r.Width = png_get_image_width(r.Png, r.Info);
  r.Height = png_get_image_height(r.Png, r.Info);
  r.Gray = (png_get_color_type(r.Png, r.Info) & PNG_COLOR_MASK_COLOR) == 0;
  // Palette pictures come as one index a pixel, looked up here: libpng would expand an index
  // beyond the palette to black, which is damage, not a colour.
  r.Indexed = png_get_color_type(r.Png, r.Info) == PNG_COLOR_TYPE_PALETTE;
  if (r.Indexed) {
    png_set_packing(r.Png);
  } else {
    png_set_expand(r.Png);
    png_set_scale_16(r.Png);
    png_set_gray_to_rgb(r.Png);
    png_set_bgr(r.Png);
  }
  r.Passes = png_set_interlace_handling(r.Png);
  png_read_update_info(r.Png, r.Info);
  r.Channels = png_get_channels(r.Png, r.Info);
  return true;
}

// Reads rows [0, last) in every pass through one whole row; of rows [first, last) only the
// bytes [skip, skip + keptBytes) are kept, one slice a row. Interlaced, a pass fills in only
// its own pixels of a row, so the kept slice goes back into the row before each pass reads it.
bool ReadRows(PngReader& r, png_uint_32 first, png_uint_32 last, std::size_t skip, std::size_t keptBytes,
              png_bytep kept, png_bytep row) {
  if (setjmp(png_jmpbuf(r.Png))) return false;
  // Every pass but the last runs through the whole picture, as the rows of the last pass
  // come after all rows of the others.
  for (int pass = 0; pass < r.Passes; ++pass) {
    const png_uint_32 rows = pass + 1 < r.Passes ? r.Height : last;
    for (png_uint_32 y = 0; y < rows; ++y) {
      const bool drawn = y >= first && y < last;
      const png_bytep slice = kept + (y - first) * keptBytes;
      if (drawn && r.Passes > 1) std::memcpy(row + skip, slice, keptBytes);
      png_read_row(r.Png, row, nullptr);
      if (drawn) std::memcpy(slice, row + skip, keptBytes);
    }
  }
  return true;
}

std::uint32_t BigEndian(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// A chunk header that could start a chunk of this file: a name of four letters and data that
// fits in the file.
bool IsChunk(const std::uint8_t* head, std::size_t at, std::size_t fileSize) {
  for (int i = 4; i < 8; ++i) {
    const auto c = static_cast<char>(head[i] & 0xDF);
    if (c < 'A' || c > 'Z') return false;
  }
  return BigEndian(head) <= 0x7FFFFFFF && fileSize - at >= std::size_t{BigEndian(head)} + 12;
}

// The walks over chunk headers stop after this many chunks: large pictures are cut into a few
// thousand IDAT chunks, and a file of tiny chunks costs no more than this to reject.
constexpr int kMostChunks = 1 << 16;

// Encoders may write eXIf after the pixels: the chunks are walked by their headers alone,
// reading none of the pixel data, to the eXIf chunk, the end, or the first chunk that is no chunk.
TOrientation ExifOrientationAfterPixels(const TPictureSource& source) {
  constexpr std::size_t kLargestExif = std::size_t{1} << 16;
  std::size_t at = 8;
  std::uint8_t head[8];
  for (int chunk = 0; chunk < kMostChunks && source.ReadAt(at, head, sizeof head) == sizeof head; ++chunk) {
    if (!IsChunk(head, at, source.Size()) || std::memcmp(head + 4, "IEND", 4) == 0) break;
    const std::size_t length = BigEndian(head);
    if (std::memcmp(head + 4, "eXIf", 4) == 0) {
      if (length > kLargestExif) break;
      std::vector<std::uint8_t> exif(length);
      exif.resize(source.ReadAt(at + 8, exif.data(), length));
      return ReadExifOrientation(exif.data(), exif.size());
    }
    at += length + 12;
  }
  return {};
}

// libpng checks a chunk's CRC when it reaches the chunk's end; a decode that stops inside an
// IDAT chunk (the rows below the area are never read) checks that chunk here, so that a damaged
// chunk never passes as pixels. `consumed` is how far libpng has read.
void CheckOpenChunk(const TPictureSource& source, std::size_t consumed) {
  std::size_t at = 8;
  std::uint8_t head[8];
  for (int chunk = 0; chunk < kMostChunks && source.ReadAt(at, head, sizeof head) == sizeof head; ++chunk) {
    if (!IsChunk(head, at, source.Size())) return;
    const std::size_t end = at + 12 + BigEndian(head);
    if (at >= consumed) return;
    if (end > consumed) {
      if (std::memcmp(head + 4, "IDAT", 4) != 0) return;
      uLong crc = crc32(0L, head + 4, 4);
      std::vector<std::uint8_t> buffer(std::size_t{1} << 16);
      for (std::size_t from = at + 8; from < end - 4;) {
        const std::size_t got = source.ReadAt(from, buffer.data(), std::min(buffer.size(), end - 4 - from));
        if (got == 0) return;
        crc = crc32(crc, buffer.data(), static_cast<uInt>(got));
        from += got;
      }
      std::uint8_t stored[4];
      if (source.ReadAt(end - 4, stored, 4) == 4 && BigEndian(stored) != crc) RaiseDamaged("PNG", "IDAT: CRC error");
      return;
    }
    at = end;
  }
}

}  // namespace

bool TPngImage::IsPng(const std::uint8_t* data, std::size_t size) {
  return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

TSourceHeader TPngImage::ReadHeader(const TPictureSource& source) {
  auto file = source.OpenFile();
  PngReader reader(file.get());
  if (!ReadInfo(reader)) RaiseDamaged("PNG", reader.Message);
  TSourceHeader header;
  header.Width = static_cast<int>(reader.Width);
  header.Height = static_cast<int>(reader.Height);
  header.Pixels = reader.Gray ? TColorSource::GrayAsBgr : TColorSource::Bgr;
  png_bytep exif = nullptr;
  png_uint_32 exifSize = 0;
  if (png_get_eXIf_1(reader.Png, reader.Info, &exifSize, &exif) != 0 && exif != nullptr) {
    header.Orientation = ReadExifOrientation(exif, exifSize);
  } else {
    header.Orientation = ExifOrientationAfterPixels(source);
  }
  png_charp name = nullptr;
  int compression = 0;
  png_bytep profile = nullptr;
  png_uint_32 profileSize = 0;
  if (png_get_iCCP(reader.Png, reader.Info, &name, &compression, &profile, &profileSize) != 0 && profile != nullptr) {
    header.IccProfile.assign(profile, profile + profileSize);
  }
  return header;
}

void TPngImage::DecodeArea(const TPictureSource& source, const TRect& area, TBitmap& pixels) {
  auto file = source.OpenFile();
  PngReader reader(file.get());
  if (!ReadInfo(reader)) RaiseDamaged("PNG", reader.Message);
  const auto channels = static_cast<std::size_t>(reader.Channels);
  const std::size_t rowBytes = static_cast<std::size_t>(reader.Width) * channels;
  // Interlaced, every pass but the last reads the whole picture.
  const std::uint64_t rowsRead = reader.Passes > 1 ? reader.Height : static_cast<std::uint64_t>(area.Bottom);
  CheckBudget(std::uint64_t{rowBytes} * rowsRead, DecodeWorkBudget(source.Size()), "PNG", reader.Width, reader.Height);
  const std::size_t keptBytes = static_cast<std::size_t>(area.Width()) * channels;
  std::vector<png_byte> kept(keptBytes * static_cast<std::size_t>(area.Height()));
  std::vector<png_byte> row(rowBytes);
  if (!ReadRows(reader, static_cast<png_uint_32>(area.Top), static_cast<png_uint_32>(area.Bottom),
                static_cast<std::size_t>(area.Left) * channels, keptBytes, kept.data(), row.data())) {
    RaiseDamaged("PNG", reader.Message);
  }
  CheckOpenChunk(source, static_cast<std::size_t>(std::max(std::ftell(file.get()), 0L)));
  const int width = area.Width();
  for (int y = 0; y < area.Height(); ++y) {
    const png_byte* slice = kept.data() + static_cast<std::size_t>(y) * keptBytes;
    if (reader.Indexed) {
      LookUp(reader, slice, pixels.ScanLine(y), width);
    } else if (reader.Channels == 4) {
      BlendOntoWhite(slice, pixels.ScanLine(y), width);
    } else {
      std::memcpy(pixels.ScanLine(y), slice, static_cast<std::size_t>(width) * 3);
    }
  }
}
