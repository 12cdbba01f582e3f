// libheif's functions as the HEIF reader calls them, opened on the first call: libheif and
// its decoders (libde265's tables among them) set themselves up when loaded, which a run
// without a HEIF picture should not pay for. The declarations come from libheif's header,
// so a signature that drifts from it does not compile.
#include <dlfcn.h>
#include <libheif/heif.h>

#include <string>

#include "platform/base/Exceptions.h"

namespace {

// The major version is the library's file name suffix.
constexpr int kMajor = LIBHEIF_NUMERIC_VERSION >> 24;

void* Library() {
  // Never closed: decoded pictures may hold its memory until the program ends.
  static void* const library = ::dlopen(("libheif.so." + std::to_string(kMajor)).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* error = ::dlerror();
    throw EInvalidGraphic(std::string("HEIF pictures need libheif, which cannot be loaded: ") +
                          (error ? error : "unknown error"));
  }
  return library;
}

template <class F>
F* Symbol(const char* name) {
  void* symbol = ::dlsym(Library(), name);
  if (symbol == nullptr) throw EInvalidGraphic(std::string("libheif lacks ") + name);
  return reinterpret_cast<F*>(symbol);
}

}  // namespace

// Each forwarder looks its function up once.
#define PIPSNIP_HEIF_FORWARD(result, name, params, args)          \
  result name params {                                            \
    static auto* const function = Symbol<decltype(::name)>(#name); \
    return function args;                                         \
  }

extern "C" {
PIPSNIP_HEIF_FORWARD(heif_context*, heif_context_alloc, (void), ())
PIPSNIP_HEIF_FORWARD(void, heif_context_free, (heif_context * c), (c))
PIPSNIP_HEIF_FORWARD(heif_error, heif_context_read_from_reader,
                     (heif_context * c, const heif_reader* r, void* user, const heif_reading_options* o), (c, r, user, o))
PIPSNIP_HEIF_FORWARD(heif_error, heif_context_get_primary_image_ID, (heif_context * c, heif_item_id* id), (c, id))
PIPSNIP_HEIF_FORWARD(heif_error, heif_context_get_primary_image_handle, (heif_context * c, heif_image_handle** h), (c, h))
PIPSNIP_HEIF_FORWARD(heif_error, heif_decode_image,
                     (const heif_image_handle* h, heif_image** out, heif_colorspace s, heif_chroma ch,
                      const heif_decoding_options* o),
                     (h, out, s, ch, o))
PIPSNIP_HEIF_FORWARD(heif_decoding_options*, heif_decoding_options_alloc, (), ())
PIPSNIP_HEIF_FORWARD(void, heif_decoding_options_free, (heif_decoding_options * o), (o))
PIPSNIP_HEIF_FORWARD(void, heif_image_release, (const heif_image* i), (i))
PIPSNIP_HEIF_FORWARD(void, heif_image_handle_release, (const heif_image_handle* h), (h))
PIPSNIP_HEIF_FORWARD(int, heif_image_handle_has_alpha_channel, (const heif_image_handle* h), (h))
PIPSNIP_HEIF_FORWARD(int, heif_image_handle_get_width, (const heif_image_handle* h), (h))
PIPSNIP_HEIF_FORWARD(int, heif_image_handle_get_height, (const heif_image_handle* h), (h))
PIPSNIP_HEIF_FORWARD(size_t, heif_image_handle_get_raw_color_profile_size, (const heif_image_handle* h), (h))
PIPSNIP_HEIF_FORWARD(heif_error, heif_image_handle_get_raw_color_profile, (const heif_image_handle* h, void* out), (h, out))
PIPSNIP_HEIF_FORWARD(heif_color_profile_type, heif_image_handle_get_color_profile_type, (const heif_image_handle* h), (h))
PIPSNIP_HEIF_FORWARD(int, heif_image_get_width, (const heif_image* i, heif_channel c), (i, c))
PIPSNIP_HEIF_FORWARD(int, heif_image_get_height, (const heif_image* i, heif_channel c), (i, c))
PIPSNIP_HEIF_FORWARD(const uint8_t*, heif_image_get_plane_readonly, (const heif_image* i, heif_channel c, int* stride), (i, c, stride))
}
