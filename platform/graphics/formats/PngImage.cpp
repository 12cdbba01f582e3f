#include "platform/graphics/formats/PngImage.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/formats/ExifOrientation.h"
#include "platform/graphics/PictureSource.h"

using pipsnip::detail::BlendOntoWhite;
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
  int Channels = 0;  // of the rows as read: 3 (blue, green, red) or 4 (with alpha)
  int Passes = 1;
  bool Gray = false;  // stored as grey levels
};

// Reads the chunks up to the pixels and sets up rows of 8-bit blue, green, red (and alpha).
bool ReadInfo(PngReader& r) {
  if (setjmp(png_jmpbuf(r.Png))) return false;
  png_read_info(r.Png, r.Info);
  r.Width = png_get_image_width(r.Png, r.Info);
  r.Height = png_get_image_height(r.Png, r.Info);
  r.Gray = (png_get_color_type(r.Png, r.Info) & PNG_COLOR_MASK_COLOR) == 0;
  png_set_expand(r.Png);
  png_set_scale_16(r.Png);
  png_set_gray_to_rgb(r.Png);
  png_set_bgr(r.Png);
  r.Passes = png_set_interlace_handling(r.Png);
  png_read_update_info(r.Png, r.Info);
  r.Channels = png_get_channels(r.Png, r.Info);
  return true;
}

// Reads rows [0, last) in every pass; rows [first, last) go to kept (one full row each),
// the others to scratch.
bool ReadRows(PngReader& r, png_uint_32 first, png_uint_32 last, png_bytep kept, std::size_t rowBytes,
              png_bytep scratch) {
  if (setjmp(png_jmpbuf(r.Png))) return false;
  // Every pass but the last runs through the whole picture, as the rows of the last pass
  // come after all rows of the others.
  for (int pass = 0; pass < r.Passes; ++pass) {
    const png_uint_32 rows = pass + 1 < r.Passes ? r.Height : last;
    for (png_uint_32 y = 0; y < rows; ++y) {
      png_read_row(r.Png, y >= first && y < last ? kept + (y - first) * rowBytes : scratch, nullptr);
    }
  }
  return true;
}

// Encoders may write eXIf after the pixels: the chunks are walked by their headers alone,
// reading none of the pixel data, to the eXIf chunk or the end.
TOrientation ExifOrientationAfterPixels(const TPictureSource& source) {
  constexpr std::size_t kLargestExif = std::size_t{1} << 16;
  std::size_t at = 8;
  std::uint8_t head[8];
  while (source.ReadAt(at, head, sizeof head) == sizeof head) {
    const std::size_t length = std::size_t{head[0]} << 24 | std::size_t{head[1]} << 16 | std::size_t{head[2]} << 8 | head[3];
    if (std::memcmp(head + 4, "IEND", 4) == 0 || length > 0x7FFFFFFF) break;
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
  const std::size_t rowBytes = static_cast<std::size_t>(reader.Width) * static_cast<std::size_t>(reader.Channels);
  std::vector<png_byte> kept(rowBytes * static_cast<std::size_t>(area.Height()));
  std::vector<png_byte> scratch(rowBytes);
  if (!ReadRows(reader, static_cast<png_uint_32>(area.Top), static_cast<png_uint_32>(area.Bottom), kept.data(),
                rowBytes, scratch.data())) {
    RaiseDamaged("PNG", reader.Message);
  }
  const int width = area.Width();
  const std::size_t skip = static_cast<std::size_t>(area.Left) * static_cast<std::size_t>(reader.Channels);
  for (int y = 0; y < area.Height(); ++y) {
    const png_byte* row = kept.data() + static_cast<std::size_t>(y) * rowBytes + skip;
    if (reader.Channels == 4) {
      BlendOntoWhite(row, pixels.ScanLine(y), width);
    } else {
      std::memcpy(pixels.ScanLine(y), row, static_cast<std::size_t>(width) * 3);
    }
  }
}
