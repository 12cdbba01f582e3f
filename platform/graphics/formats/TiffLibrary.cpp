// libtiff's functions as the TIFF reader calls them: libtiff brings its codecs' libraries
// (LERC, JBIG, deflate, zstd, LZMA) with it.
#include <tiffio.h>

#include <cstdarg>

#include "platform/graphics/formats/OnDemandLibrary.h"

// Sets up Tiff(), the on-demand library opened under PIPSNIP_TIFF_SONAME with "TIFF" as its name,
// through which every function below is reached.
PIPSNIP_ON_DEMAND_LIBRARY(Tiff, PIPSNIP_TIFF_SONAME, "TIFF")

#define FORWARD(...) PIPSNIP_FORWARD(Tiff(), __VA_ARGS__)

extern "C" {
// Each FORWARD gives the return type, libtiff's name, its parameter list and the argument list,
// and defines a C function of that signature that passes the call on to the function of the same
// name in Tiff(). Only the functions listed here are defined this way, so any further libtiff call
// the reader makes needs a line of its own.
FORWARD(TIFFOpenOptions*, TIFFOpenOptionsAlloc, (void), ())
FORWARD(void, TIFFOpenOptionsFree, (TIFFOpenOptions * o), (o))
FORWARD(void, TIFFOpenOptionsSetMaxSingleMemAlloc, (TIFFOpenOptions * o, tmsize_t size), (o, size))
FORWARD(void, TIFFOpenOptionsSetErrorHandlerExtR, (TIFFOpenOptions * o, TIFFErrorHandlerExtR h, void* data), (o, h, data))
FORWARD(void, TIFFOpenOptionsSetWarningHandlerExtR, (TIFFOpenOptions * o, TIFFErrorHandlerExtR h, void* data),
        (o, h, data))
FORWARD(TIFF*, TIFFClientOpenExt,
        (const char* name, const char* mode, thandle_t client, TIFFReadWriteProc read, TIFFReadWriteProc write,
         TIFFSeekProc seek, TIFFCloseProc close, TIFFSizeProc size, TIFFMapFileProc map, TIFFUnmapFileProc unmap,
         TIFFOpenOptions* o),
        (name, mode, client, read, write, seek, close, size, map, unmap, o))
FORWARD(void, TIFFClose, (TIFF * t), (t))
FORWARD(int, TIFFVGetField, (TIFF * t, uint32_t tag, va_list values), (t, tag, values))
FORWARD(int, TIFFRGBAImageOK, (TIFF * t, char message[1024]), (t, message))
FORWARD(int, TIFFRGBAImageBegin, (TIFFRGBAImage * image, TIFF* t, int stop, char message[1024]),
        (image, t, stop, message))
FORWARD(int, TIFFRGBAImageGet, (TIFFRGBAImage * image, uint32_t* raster, uint32_t w, uint32_t h), (image, raster, w, h))
FORWARD(void, TIFFRGBAImageEnd, (TIFFRGBAImage * image), (image))
FORWARD(int, TIFFIsTiled, (TIFF * t), (t))
FORWARD(tmsize_t, TIFFTileSize, (TIFF * t), (t))
FORWARD(int, TIFFReadBufferSetup, (TIFF * t, void* buffer, tmsize_t size), (t, buffer, size))
FORWARD(tmsize_t, TIFFStripSize, (TIFF * t), (t))
FORWARD(uint32_t, TIFFComputeStrip, (TIFF * t, uint32_t row, uint16_t sample), (t, row, sample))
FORWARD(uint32_t, TIFFComputeTile, (TIFF * t, uint32_t x, uint32_t y, uint32_t z, uint16_t sample), (t, x, y, z, sample))
FORWARD(tmsize_t, TIFFReadEncodedStrip, (TIFF * t, uint32_t strip, void* buffer, tmsize_t size), (t, strip, buffer, size))
FORWARD(tmsize_t, TIFFReadEncodedTile, (TIFF * t, uint32_t tile, void* buffer, tmsize_t size), (t, tile, buffer, size))
#undef FORWARD

// Variadic: passed on as a list.
int TIFFGetField(TIFF* t, uint32_t tag, ...) {
  // TIFFGetField takes a variable argument list, which a fixed parameter list cannot pass on, so
  // the arguments are collected here and handed to TIFFVGetField.
  va_list values;
  va_start(values, tag);
  const int found = TIFFVGetField(t, tag, values);
  // va_end must pair with va_start before the function returns, so the result is held until the
  // list is closed.
  va_end(values);
  return found;
}
}
