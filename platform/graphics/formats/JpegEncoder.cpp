/*
 * EncodeJpeg turns rows of blue, green, red bytes into JPEG data held in memory. A Compressor owns
 * the libjpeg compress object and the output buffer the library grows, and frees both on every
 * path. EncodeJpeg sets the size and byte layout, then the settings, writes one row at a time and
 * returns a copy of the buffer. Each library step runs through Call, so a libjpeg error raises
 * EJPEG.
 */
#include "platform/graphics/formats/JpegEncoder.h"

#include <algorithm>
#include <cstdlib>

#include "platform/graphics/formats/JpegError.h"

namespace pipsnip::detail {
namespace {

// A compress object writing to a buffer the library grows with malloc; both are released on
// every path.
class Compressor {
 public:
  Compressor() {
    info_.err = InitJpegErrorManager(errors_);
    try {
      Call([&] {
        jpeg_create_compress(&info_);
        jpeg_mem_dest(&info_, &buffer_, &size_);
      });
    } catch (...) {
      // A constructor that throws runs no destructor, so the object made so far is destroyed here.
      jpeg_destroy_compress(&info_);
      throw;
    }
  }
  ~Compressor() {
    jpeg_destroy_compress(&info_);
    std::free(buffer_);
  }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;

  template <class Step>
  void Call(Step&& step) {
    JpegCall(errors_, static_cast<Step&&>(step));
  }
  jpeg_compress_struct& Info() { return info_; }
  // The bytes are complete only after jpeg_finish_compress.
  std::vector<std::uint8_t> Data() const { return {buffer_, buffer_ + size_}; }

 private:
  JpegErrorManager errors_{};
  jpeg_compress_struct info_{};
  unsigned char* buffer_ = nullptr;
  unsigned long size_ = 0;
};

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(int width, int height, const JpegRowSource& rows,
                                     const JpegEncodeOptions& options) {
  Compressor jpeg;
  auto& info = jpeg.Info();
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = options.FourBytes ? 4 : 3;
  // The library reads the bytes as blue, green, red, the bitmap's own order.
  info.in_color_space = options.FourBytes ? JCS_EXT_BGRX : JCS_EXT_BGR;
  // Out-of-range values are pulled to the nearest end, so 0 becomes 1 and 150 becomes 100.
  const int quality = std::clamp(options.Quality, 1, 100);
  jpeg.Call([&] {
    // jpeg_set_defaults resets the colour space and tables, so it must come before the calls that
    // change them.
    jpeg_set_defaults(&info);
    info.dct_method = JDCT_FLOAT;
    jpeg_set_quality(&info, quality, TRUE);
    if (options.Grayscale) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    if (options.Progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
  });
  for (int y = 0; y < height; ++y) {
    // JSAMPROW is not const, but the library only reads rows it compresses.
    JSAMPROW row[1] = {const_cast<JSAMPROW>(rows(y))};
    jpeg.Call([&] { jpeg_write_scanlines(&info, row, 1); });
  }
  jpeg.Call([&] { jpeg_finish_compress(&info); });
  return jpeg.Data();
}

}  // namespace pipsnip::detail
