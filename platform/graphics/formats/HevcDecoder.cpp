#include "platform/graphics/formats/HevcDecoder.h"

#include <libde265/de265.h>
#include <libheif/heif_plugin.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/base/Exceptions.h"

namespace {

// libheif's own decoders stand at 100; the highest priority wins.
constexpr int kPriority = 200;

// libheif keeps an error's message pointer: every message is a literal or libde265's own text.
heif_error Failed(heif_suberror_code subcode, const char* message) {
  return {heif_error_Decoder_plugin_error, subcode, message};
}

constexpr heif_error kOk{heif_error_Ok, heif_suberror_Unspecified, "Success"};

heif_error Damaged(de265_error error) {
  return Failed(heif_suberror_Unspecified, de265_get_error_text(error));
}

// Warnings about this process (threads) or about supplemental data the picture does not need;
// every other warning says a part of the stream could not be decoded as written.
bool MeansDamage(de265_error warning) {
  switch (warning) {
    case DE265_WARNING_NO_WPP_CANNOT_USE_MULTITHREADING:
    case DE265_WARNING_NUMBER_OF_THREADS_LIMITED_TO_MAXIMUM:
    case DE265_WARNING_SPS_MISSING_CANNOT_DECODE_SEI:
      return false;
    default:
      return true;
  }
}

struct FreeHeifImage {
  void operator()(heif_image* image) const { heif_image_release(image); }
};
using HeifImagePtr = std::unique_ptr<heif_image, FreeHeifImage>;

// Copies a decoded picture's planes as they are: libheif turns them into colours.
heif_error ToHeifImage(const de265_image* picture, HeifImagePtr& result) {
  const de265_chroma chroma = de265_get_chroma_format(picture);
  heif_colorspace colorspace = heif_colorspace_YCbCr;
  heif_chroma layout = heif_chroma_420;
  switch (chroma) {
    case de265_chroma_mono: colorspace = heif_colorspace_monochrome, layout = heif_chroma_monochrome; break;
    case de265_chroma_420: layout = heif_chroma_420; break;
    case de265_chroma_422: layout = heif_chroma_422; break;
    case de265_chroma_444: layout = heif_chroma_444; break;
    default: return Failed(heif_suberror_Unsupported_color_conversion, "HEVC picture of an unknown chroma format");
  }
  heif_image* created = nullptr;
  heif_error error = heif_image_create(de265_get_image_width(picture, 0), de265_get_image_height(picture, 0),
                                       colorspace, layout, &created);
  if (error.code != heif_error_Ok) return error;
  HeifImagePtr image(created);
  static constexpr heif_channel kChannels[] = {heif_channel_Y, heif_channel_Cb, heif_channel_Cr};
  const int planes = chroma == de265_chroma_mono ? 1 : 3;
  for (int plane = 0; plane < planes; ++plane) {
    const int width = de265_get_image_width(picture, plane);
    const int height = de265_get_image_height(picture, plane);
    const int bits = de265_get_bits_per_pixel(picture, plane);
    if (width <= 0 || height <= 0 || bits <= 0 || bits > 16) {
      return Failed(heif_suberror_Invalid_image_size, "HEVC picture plane of no size or depth");
    }
    error = heif_image_add_plane(image.get(), kChannels[plane], width, height, bits);
    if (error.code != heif_error_Ok) return error;
    int inStride = 0;
    int outStride = 0;
    const std::uint8_t* in = de265_get_image_plane(picture, plane, &inStride);
    std::uint8_t* out = heif_image_get_plane(image.get(), kChannels[plane], &outStride);
    if (in == nullptr || out == nullptr) return Failed(heif_suberror_Unspecified, "HEVC picture plane missing");
    const std::size_t rowBytes = static_cast<std::size_t>(width) * (bits > 8 ? 2 : 1);
    for (int y = 0; y < height; ++y) {
      std::memcpy(out + static_cast<std::ptrdiff_t>(y) * outStride, in + static_cast<std::ptrdiff_t>(y) * inStride,
                  rowBytes);
    }
  }
  result = std::move(image);
  return kOk;
}

const char* PluginName() { return "Pipsnip HEVC decoder (libde265, damage refused)"; }

int DoesSupportFormat(heif_compression_format format) { return format == heif_compression_HEVC ? kPriority : 0; }

// The callbacks run inside libheif: nothing may be thrown through it. libde265 is opened on the
// first call, which raises when it cannot be loaded. The decoder libheif holds is libde265's
// decoder context.
heif_error NewDecoder(void** decoder) try {
  *decoder = de265_new_decoder();
  if (*decoder == nullptr) return Failed(heif_suberror_Unspecified, "cannot start the HEVC decoder");
  return kOk;
} catch (...) {
  return Failed(heif_suberror_Unspecified, "the HEVC decoder library cannot be loaded");
}

void FreeDecoder(void* decoder) {
  try {
    de265_free_decoder(decoder);
  } catch (...) {  // the library was found when the decoder was made
  }
}

// libheif hands the stream as units, each after its length in four bytes (big-endian).
heif_error PushData(void* decoder, const void* data, std::size_t size) try {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (std::size_t at = 0; at < size;) {
    if (size - at < 4) return Failed(heif_suberror_End_of_data, "HEVC data ends inside a unit's length");
    const std::size_t length = std::size_t{bytes[at]} << 24 | std::size_t{bytes[at + 1]} << 16 |
                               std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
    at += 4;
    if (length > size - at || length > INT_MAX) return Failed(heif_suberror_End_of_data, "HEVC unit runs past its data");
    const de265_error error = de265_push_NAL(decoder, bytes + at, static_cast<int>(length), 0, nullptr);
    if (error != DE265_OK) return Damaged(error);
    at += length;
  }
  return kOk;
} catch (...) {
  return Failed(heif_suberror_Unspecified, "the HEVC decoder library lacks a function");
}

// Decodes the stream up to its first picture, which is the one shown: pictures after it would
// cost a whole decode each for nothing. Any error or damage warning of libde265 met on the way
// fails the picture.
heif_error DecodeImage(void* decoder, heif_image** out) try {
  de265_error error = de265_flush_data(decoder);
  if (error != DE265_OK) return Damaged(error);
  HeifImagePtr image;
  for (int more = 1; more != 0 && !image;) {
    more = 0;
    error = de265_decode(decoder, &more);
    if (error == DE265_ERROR_WAITING_FOR_INPUT_DATA) break;
    if (error != DE265_OK && error != DE265_ERROR_IMAGE_BUFFER_FULL) return Damaged(error);
    // The picture lives until the next call into libde265.
    if (const de265_image* picture = de265_get_next_picture(decoder); picture != nullptr) {
      if (const heif_error made = ToHeifImage(picture, image); made.code != heif_error_Ok) return made;
    }
  }
  for (de265_error warning; (warning = de265_get_warning(decoder)) != DE265_OK;) {
    if (MeansDamage(warning)) return Damaged(warning);
  }
  if (!image) return Failed(heif_suberror_No_item_data, "HEVC data holds no picture");
  *out = image.release();
  return kOk;
} catch (...) {
  return Failed(heif_suberror_Unspecified, "the HEVC decoder library lacks a function");
}

// Always strict: damage is refused whatever libheif asks for.
void SetStrictDecoding(void*, int) {}

const heif_decoder_plugin kPlugin{
    .plugin_api_version = 3,
    .get_plugin_name = PluginName,
    .init_plugin = nullptr,
    .deinit_plugin = nullptr,
    .does_support_format = DoesSupportFormat,
    .new_decoder = NewDecoder,
    .free_decoder = FreeDecoder,
    .push_data = PushData,
    .decode_image = DecodeImage,
    .set_strict_decoding = SetStrictDecoding,
    .id_name = "pipsnip-libde265",
};

}  // namespace

namespace pipsnip::detail {

void UseCheckedHevcDecoder() {
  static const heif_error registered = heif_register_decoder_plugin(&kPlugin);
  if (registered.code != heif_error_Ok) throw EInvalidGraphic("HEIF pictures need an HEVC decoder that cannot be set up");
}

}  // namespace pipsnip::detail
