#include "platform/graphics/formats/HeifImage.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/formats/HeifCanvas.h"
#include "platform/graphics/formats/HevcDecoder.h"
#include "platform/graphics/PictureSource.h"

using pipsnip::detail::BlendOntoWhite;
using pipsnip::detail::RaiseDamaged;

namespace {

constexpr TResourceString STooLarge{N_("HEIF イメージが大きすぎます (%d x %d)")};

struct FreeContext {
  void operator()(heif_context* context) const { heif_context_free(context); }
};
struct FreeHandle {
  void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct FreeImage {
  void operator()(heif_image* image) const { heif_image_release(image); }
};
struct FreeOptions {
  void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

void Check(const heif_error& error) {
  if (error.code != heif_error_Ok) RaiseDamaged("HEIF", error.message != nullptr ? error.message : "error");
}

// libheif reads the source where it asks, never a mapping: a file that shrinks under a mapping
// ends the process with SIGBUS. libheif cannot take a failed read (it asserts), so bytes missing
// from a file cut short read as zeros, and the cursor remembers it for the caller to raise.
struct SourceCursor {
  const TPictureSource& Source;
  std::int64_t Position = 0;
  bool CutShort = false;

  static std::int64_t GetPosition(void* user) { return static_cast<SourceCursor*>(user)->Position; }
  static int Read(void* data, std::size_t size, void* user) {
    auto* cursor = static_cast<SourceCursor*>(user);
    const std::size_t got = cursor->Source.ReadAt(static_cast<std::size_t>(cursor->Position), data, size);
    if (got < size) {
      std::memset(static_cast<std::uint8_t*>(data) + got, 0, size - got);
      cursor->CutShort = true;
    }
    cursor->Position += static_cast<std::int64_t>(size);
    return 0;
  }
  static int Seek(std::int64_t position, void* user) {
    auto* cursor = static_cast<SourceCursor*>(user);
    if (position < 0) return 1;
    cursor->Position = position;
    return 0;
  }
  static heif_reader_grow_status WaitForFileSize(std::int64_t size, void* user) {
    const auto* cursor = static_cast<SourceCursor*>(user);
    return size >= 0 && static_cast<std::uint64_t>(size) <= cursor->Source.Size() ? heif_reader_grow_status_size_reached
                                                                                  : heif_reader_grow_status_size_beyond_eof;
  }
};

const heif_reader kSourceReader{1, SourceCursor::GetPosition, SourceCursor::Read, SourceCursor::Seek,
                                SourceCursor::WaitForFileSize};

// A context whose HEVC pictures go through the decoder that refuses damage.
heif_context* NewContext() {
  pipsnip::detail::UseCheckedHevcDecoder();
  return heif_context_alloc();
}

// The file read through its source, and its primary picture.
struct HeifFile {
  explicit HeifFile(const TPictureSource& source) : Source(source), Cursor{source}, Context(NewContext()) {
    if (!Context) RaiseDamaged("HEIF", "out of memory");
    Check(heif_context_read_from_reader(Context.get(), &kSourceReader, &Cursor, nullptr));
    CheckWhole();
    heif_image_handle* handle = nullptr;
    Check(heif_context_get_primary_image_handle(Context.get(), &handle));
    Primary.reset(handle);
    // The size as shown, crop and rotation applied.
    heif_item_id primary = 0;
    Check(heif_context_get_primary_image_ID(Context.get(), &primary));
    if (const auto shown = pipsnip::detail::HeifShownSize(source, primary);
        shown && shown->Width <= 0x7FFFFFFF && shown->Height <= 0x7FFFFFFF) {
      Width = static_cast<int>(shown->Width);
      Height = static_cast<int>(shown->Height);
    } else {
      Width = heif_image_handle_get_width(handle);
      Height = heif_image_handle_get_height(handle);
    }
    if (Width <= 0 || Height <= 0) RaiseDamaged("HEIF", "no picture size");
  }

  void CheckWhole() const {
    if (Cursor.CutShort) RaiseDamaged("HEIF", "file cut short");
  }

  // Refuses a picture whose decoding would need more than MaxPixels: its stated size, or the
  // canvas that a grid or an overlay allocates whatever size the file states.
  void CheckDecodingSize() const {
    heif_item_id primary = 0;
    Check(heif_context_get_primary_image_ID(Context.get(), &primary));
    const auto canvas = pipsnip::detail::HeifDerivedCanvas(Source, primary);
    RefuseAbove(static_cast<std::uint32_t>(Width), static_cast<std::uint32_t>(Height));
    if (canvas) RefuseAbove(canvas->Width, canvas->Height);
    // The decoder allocates by the coded size. A coded picture larger than every stated size
    // (more than the padding to whole coding blocks) is a damaged or hostile file.
    constexpr std::uint32_t kPadding = 64;
    const pipsnip::detail::THeifSizes sizes = pipsnip::detail::HeifStatedAndCodedSizes(Source);
    RefuseAbove(sizes.Coded.Width, sizes.Coded.Height);
    if (sizes.Coded.Width > sizes.Stated.Width + kPadding || sizes.Coded.Height > sizes.Stated.Height + kPadding) {
      RaiseDamaged("HEIF", "coded picture larger than stated");
    }
  }

  static void RefuseAbove(std::uint64_t width, std::uint64_t height) {
    if (width * height <= static_cast<std::uint64_t>(THeifImage::MaxPixels)) return;
    std::string text = STooLarge;
    text.replace(text.find("%d"), 2, std::to_string(width));
    text.replace(text.find("%d"), 2, std::to_string(height));
    throw EInvalidGraphic(text);
  }

  const TPictureSource& Source;
  SourceCursor Cursor;  // outlives the context that reads through it
  std::unique_ptr<heif_context, FreeContext> Context;
  std::unique_ptr<heif_image_handle, FreeHandle> Primary;
  int Width = 0;
  int Height = 0;
};

}  // namespace

bool THeifImage::IsHeif(const std::uint8_t* data, std::size_t size) {
  if (size < 16 || std::memcmp(data + 4, "ftyp", 4) != 0) return false;
  const std::size_t box = std::size_t{data[0]} << 24 | std::size_t{data[1]} << 16 | std::size_t{data[2]} << 8 | data[3];
  const std::size_t end = std::min(box, size);
  static constexpr const char* kBrands[] = {"heic", "heix", "hevc", "hevx", "heim", "heis",
                                            "mif1", "msf1", "avif", "avis"};
  // The major brand, then the compatible ones after the minor version.
  for (std::size_t at = 8; at + 4 <= end; at += at == 8 ? 8 : 4) {
    for (const char* brand : kBrands) {
      if (std::memcmp(data + at, brand, 4) == 0) return true;
    }
  }
  return false;
}

TSourceHeader THeifImage::ReadHeader(const TPictureSource& source) {
  HeifFile file(source);
  TSourceHeader header;
  // libheif crops, turns and mirrors the picture itself (clap, irot, imir): it comes upright.
  header.Width = file.Width;
  header.Height = file.Height;
  const heif_color_profile_type type = heif_image_handle_get_color_profile_type(file.Primary.get());
  if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
    header.IccProfile.resize(heif_image_handle_get_raw_color_profile_size(file.Primary.get()));
    if (!header.IccProfile.empty()) {
      Check(heif_image_handle_get_raw_color_profile(file.Primary.get(), header.IccProfile.data()));
    }
  }
  return header;
}

void THeifImage::DecodeArea(const TPictureSource& source, const TRect& area, TBitmap& pixels) {
  HeifFile file(source);
  file.CheckDecodingSize();
  const bool alpha = heif_image_handle_has_alpha_channel(file.Primary.get()) != 0;
  std::unique_ptr<heif_decoding_options, FreeOptions> options(heif_decoding_options_alloc());
  heif_image* decoded = nullptr;
  Check(heif_decode_image(file.Primary.get(), &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get()));
  std::unique_ptr<heif_image, FreeImage> image(decoded);
  file.CheckWhole();
  // A decoder's warnings about the stream mean damaged pixels. (Strict decoding would fail on
  // them inside libheif, but its decoders then leak the picture they made.)
  // The warning's message is not read: libheif 1.15 hands out a pointer into a string it has
  // already freed.
  heif_error warning{};
  if (heif_image_get_decoding_warnings(image.get(), 0, &warning, 1) > 0) {
    RaiseDamaged("HEIF", "decoding warning " + std::to_string(warning.code) + "." +
                             std::to_string(warning.subcode));
  }
  int stride = 0;
  const std::uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  // A picture of another size than the file states would come out cut or shifted.
  if (plane == nullptr || heif_image_get_width(image.get(), heif_channel_interleaved) != file.Width ||
      heif_image_get_height(image.get(), heif_channel_interleaved) != file.Height) {
    RaiseDamaged("HEIF", "decoded picture of another size than stated");
  }
  if (area.Right > file.Width || area.Bottom > file.Height) RaiseDamaged("HEIF", "size changed");
  const int bytes = alpha ? 4 : 3;
  std::vector<std::uint8_t> bgra(static_cast<std::size_t>(area.Width()) * 4);
  for (int y = 0; y < area.Height(); ++y) {
    const std::uint8_t* in = plane + static_cast<std::size_t>(y + area.Top) * static_cast<std::size_t>(stride) +
                             static_cast<std::size_t>(area.Left) * static_cast<std::size_t>(bytes);
    std::uint8_t* out = pixels.ScanLine(y);
    if (alpha) {
      for (int x = 0; x < area.Width(); ++x, in += 4) {
        std::uint8_t* pixel = &bgra[static_cast<std::size_t>(x) * 4];
        pixel[0] = in[2], pixel[1] = in[1], pixel[2] = in[0], pixel[3] = in[3];
      }
      BlendOntoWhite(bgra.data(), out, area.Width());
    } else {
      for (int x = 0; x < area.Width(); ++x, in += 3, out += 3) out[0] = in[2], out[1] = in[1], out[2] = in[0];
    }
  }
}
