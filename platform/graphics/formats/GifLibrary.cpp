// giflib's functions as the GIF reader calls them.
#include <gif_lib.h>

#include "platform/graphics/formats/OnDemandLibrary.h"

// Same pattern as the libde265 forwards: Gif() is passed first by each FORWARD below, the soname
// comes from PIPSNIP_GIF_SONAME and the format name is "GIF".
PIPSNIP_ON_DEMAND_LIBRARY(Gif, PIPSNIP_GIF_SONAME, "GIF")

#define FORWARD(...) PIPSNIP_FORWARD(Gif(), __VA_ARGS__)

extern "C" {
// Parameter lists follow gif_lib.h; each argument list names the same parameters in the same
// order, so another giflib call is one more line in this shape.
FORWARD(GifFileType*, DGifOpen, (void* user, InputFunc read, int* error), (user, read, error))
FORWARD(int, DGifCloseFile, (GifFileType * gif, int* error), (gif, error))
FORWARD(int, DGifGetRecordType, (GifFileType * gif, GifRecordType* type), (gif, type))
FORWARD(int, DGifGetImageDesc, (GifFileType * gif), (gif))
FORWARD(int, DGifGetLine, (GifFileType * gif, GifPixelType* line, int length), (gif, line, length))
FORWARD(int, DGifGetExtension, (GifFileType * gif, int* code, GifByteType** extension), (gif, code, extension))
FORWARD(int, DGifGetExtensionNext, (GifFileType * gif, GifByteType** extension), (gif, extension))
FORWARD(int, DGifExtensionToGCB, (const size_t length, const GifByteType* extension, GraphicsControlBlock* gcb),
        (length, extension, gcb))
FORWARD(const char*, GifErrorString, (int error), (error))
#undef FORWARD
}
