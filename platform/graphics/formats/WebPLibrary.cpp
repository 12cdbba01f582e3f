// libwebp's and libwebpdemux's functions as the WebP reader calls them.
#include <webp/decode.h>
#include <webp/demux.h>

#include "platform/graphics/formats/OnDemandLibrary.h"

// libwebp, reached through WebP() by the forwards below; it serves the decoding calls, and
// WebPDemux() serves the container calls.
PIPSNIP_ON_DEMAND_LIBRARY(WebP, PIPSNIP_WEBP_SONAME, "WebP")
// The container reader; it loads libwebp itself, which the loader then shares.
PIPSNIP_ON_DEMAND_LIBRARY(WebPDemux, PIPSNIP_WEBPDEMUX_SONAME, "WebP")

extern "C" {
// libwebp's headers define WebPInitDecoderConfig, WebPGetFeatures, WebPDemux and WebPDemuxPartial
// as inline calls to the *Internal functions with the header's version. Those are therefore what
// the reader's calls reach and what is forwarded here. Each forward keeps libwebp's own name,
// return type and parameters.
PIPSNIP_FORWARD(WebP(), int, WebPInitDecoderConfigInternal, (WebPDecoderConfig * config, int version),
                (config, version))
PIPSNIP_FORWARD(WebP(), VP8StatusCode, WebPGetFeaturesInternal,
                (const uint8_t* data, size_t size, WebPBitstreamFeatures* features, int version),
                (data, size, features, version))
PIPSNIP_FORWARD(WebP(), VP8StatusCode, WebPDecode, (const uint8_t* data, size_t size, WebPDecoderConfig* config),
                (data, size, config))
PIPSNIP_FORWARD(WebP(), void, WebPFreeDecBuffer, (WebPDecBuffer * buffer), (buffer))
PIPSNIP_FORWARD(WebPDemux(), WebPDemuxer*, WebPDemuxInternal,
                (const WebPData* data, int partial, WebPDemuxState* state, int version),
                (data, partial, state, version))
PIPSNIP_FORWARD(WebPDemux(), void, WebPDemuxDelete, (WebPDemuxer * demux), (demux))
PIPSNIP_FORWARD(WebPDemux(), int, WebPDemuxGetChunk,
                (const WebPDemuxer* demux, const char fourcc[4], int number, WebPChunkIterator* chunk),
                (demux, fourcc, number, chunk))
PIPSNIP_FORWARD(WebPDemux(), void, WebPDemuxReleaseChunkIterator, (WebPChunkIterator * chunk), (chunk))
PIPSNIP_FORWARD(WebPDemux(), int, WebPDemuxGetFrame, (const WebPDemuxer* demux, int number, WebPIterator* frame),
                (demux, number, frame))
PIPSNIP_FORWARD(WebPDemux(), void, WebPDemuxReleaseIterator, (WebPIterator * frame), (frame))
}
