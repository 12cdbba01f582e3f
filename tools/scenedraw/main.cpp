// scenedraw <out.jpg> [width height]: draws the sample harbour picture and saves it as a
// baseline JPEG (quality 85).
#include "tools/scenedraw/Scene.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

using pipsnip::scenedraw::DrawHarbour;
using pipsnip::scenedraw::RgbImage;

namespace {

// Returns false only when the file cannot be opened or closed; libjpeg errors go to its standard
// handler.
bool SaveJpeg(const RgbImage& img, const char* path) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);  // errors end the tool, which is fine for a build step
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = static_cast<JDIMENSION>(img.width);
  cinfo.image_height = static_cast<JDIMENSION>(img.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 85, TRUE);
  // Builds optimal Huffman tables for this image, which adds a pass but gives a smaller file.
  cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // The row points straight into the pixel buffer; next_scanline advances after each written
    // row.
    JSAMPROW row = const_cast<JSAMPROW>(&img.pixels[static_cast<size_t>(cinfo.next_scanline) * img.width * 3]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Closing flushes buffered output, so a write failure surfaces here.
  return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: scenedraw <out.jpg> [width height]\n");
    return 2;
  }
  // Text that is not a number gives 0, which the size check below rejects.
  const int width = argc == 4 ? std::atoi(argv[2]) : 1600;
  const int height = argc == 4 ? std::atoi(argv[3]) : 1200;
  if (width < 16 || height < 16 || width > 20000 || height > 20000) {
    std::fprintf(stderr, "scenedraw: size must be 16 to 20000 pixels a side\n");
    return 2;
  }
  // Exit code 2 means bad arguments, 1 means the output could not be written.
  if (!SaveJpeg(DrawHarbour(width, height), argv[1])) {
    std::fprintf(stderr, "scenedraw: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
