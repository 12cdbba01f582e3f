// libheif's functions as the HEIF reader calls them: libheif and its decoders (libde265's
// tables among them) set themselves up when loaded.
#include <libheif/heif.h>
#include <libheif/heif_plugin.h>

#include "platform/graphics/formats/OnDemandLibrary.h"

// Defines the loader that each forwarded function below reaches through Heif(). The functions keep
// libheif's own names and signatures inside extern "C", so HeifImage.cpp and HevcDecoder.cpp call
// them as if libheif were linked directly. A forwarded call can throw when the library cannot be
// opened. That is why the decoder plugin's callbacks, which run inside libheif, catch everything
// and turn it into a heif_error.
PIPSNIP_ON_DEMAND_LIBRARY(Heif, PIPSNIP_HEIF_SONAME, "HEIF")

#define FORWARD(...) PIPSNIP_FORWARD(Heif(), __VA_ARGS__)

extern "C" {
// Each FORWARD line gives the return type, the name, the parameter list and the argument names
// passed on unchanged. The list holds the calls that HeifImage.cpp and HevcDecoder.cpp make. A
// call to a libheif function added there must also get a line here. The last four serve the HEVC
// plugin: registering it, and building the heif_image it returns from libde265's planes.
FORWARD(heif_context*, heif_context_alloc, (void), ())
FORWARD(void, heif_context_free, (heif_context * c), (c))
FORWARD(heif_error, heif_context_read_from_reader,
                     (heif_context * c, const heif_reader* r, void* user, const heif_reading_options* o), (c, r, user, o))
FORWARD(heif_error, heif_context_get_primary_image_ID, (heif_context * c, heif_item_id* id), (c, id))
FORWARD(heif_error, heif_context_get_primary_image_handle, (heif_context * c, heif_image_handle** h), (c, h))
FORWARD(heif_error, heif_decode_image,
                     (const heif_image_handle* h, heif_image** out, heif_colorspace s, heif_chroma ch,
                      const heif_decoding_options* o),
                     (h, out, s, ch, o))
FORWARD(heif_decoding_options*, heif_decoding_options_alloc, (), ())
FORWARD(void, heif_decoding_options_free, (heif_decoding_options * o), (o))
FORWARD(void, heif_image_release, (const heif_image* i), (i))
FORWARD(void, heif_image_handle_release, (const heif_image_handle* h), (h))
FORWARD(int, heif_image_handle_has_alpha_channel, (const heif_image_handle* h), (h))
FORWARD(int, heif_image_handle_get_width, (const heif_image_handle* h), (h))
FORWARD(int, heif_image_handle_get_height, (const heif_image_handle* h), (h))
FORWARD(size_t, heif_image_handle_get_raw_color_profile_size, (const heif_image_handle* h), (h))
FORWARD(heif_error, heif_image_handle_get_raw_color_profile, (const heif_image_handle* h, void* out), (h, out))
FORWARD(heif_color_profile_type, heif_image_handle_get_color_profile_type, (const heif_image_handle* h), (h))
FORWARD(int, heif_image_get_width, (const heif_image* i, heif_channel c), (i, c))
FORWARD(int, heif_image_get_height, (const heif_image* i, heif_channel c), (i, c))
FORWARD(int, heif_image_get_decoding_warnings,
        (heif_image * i, int first, heif_error* out, int count), (i, first, out, count))
FORWARD(const uint8_t*, heif_image_get_plane_readonly, (const heif_image* i, heif_channel c, int* stride), (i, c, stride))
// The HEVC decoder registered in place of libheif's own.
FORWARD(heif_error, heif_register_decoder_plugin, (const heif_decoder_plugin* p), (p))
FORWARD(heif_error, heif_image_create, (int width, int height, heif_colorspace s, heif_chroma ch, heif_image** out),
        (width, height, s, ch, out))
FORWARD(heif_error, heif_image_add_plane, (heif_image * i, heif_channel c, int width, int height, int bits),
        (i, c, width, height, bits))
FORWARD(uint8_t*, heif_image_get_plane, (heif_image * i, heif_channel c, int* stride), (i, c, stride))
#undef FORWARD
}
