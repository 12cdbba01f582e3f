// libde265's functions as the HEVC decoder calls them, from the library libheif loaded already
// (opened on the first HEIC picture, like libheif).
#include <libde265/de265.h>

#include "platform/graphics/formats/OnDemandLibrary.h"

// Makes De265 available, which every forward below calls as De265(); the library is named by
// PIPSNIP_DE265_SONAME, and "HEIF" is passed as the format name, as GIF passes "GIF".
PIPSNIP_ON_DEMAND_LIBRARY(De265, PIPSNIP_DE265_SONAME, "HEIF")

#define FORWARD(...) PIPSNIP_FORWARD(De265(), __VA_ARGS__)

extern "C" {
// Each entry gives the return type, the C name, the parameter list and the argument list handed
// on; the parameters must match de265.h, included above, whose names these share under extern "C".
FORWARD(const char*, de265_get_error_text, (de265_error e), (e))
FORWARD(de265_decoder_context*, de265_new_decoder, (void), ())
FORWARD(de265_error, de265_free_decoder, (de265_decoder_context * d), (d))
FORWARD(de265_error, de265_push_NAL, (de265_decoder_context * d, const void* data, int length, de265_PTS pts, void* user),
        (d, data, length, pts, user))
FORWARD(de265_error, de265_flush_data, (de265_decoder_context * d), (d))
FORWARD(de265_error, de265_decode, (de265_decoder_context * d, int* more), (d, more))
FORWARD(const de265_image*, de265_get_next_picture, (de265_decoder_context * d), (d))
FORWARD(de265_error, de265_get_warning, (de265_decoder_context * d), (d))
FORWARD(de265_chroma, de265_get_chroma_format, (const de265_image* i), (i))
FORWARD(int, de265_get_image_width, (const de265_image* i, int channel), (i, channel))
FORWARD(int, de265_get_image_height, (const de265_image* i, int channel), (i, channel))
FORWARD(int, de265_get_bits_per_pixel, (const de265_image* i, int channel), (i, channel))
FORWARD(const uint8_t*, de265_get_image_plane, (const de265_image* i, int channel, int* stride), (i, channel, stride))
#undef FORWARD
}
