// bmpcopy <input.bmp> <output.bmp>: reads a BMP and writes it back in its own depth.
#include <cstdio>
#include <exception>

#include "platform/graphics/Bitmap.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <input.bmp> <output.bmp>\n", argv[0]);
    return 2;
  }
  try {
    TBitmap bitmap;
    bitmap.LoadFromFile(argv[1]);
    bitmap.SaveToFile(argv[2]);
    std::printf("%s: %d x %d, %d bits -> %s\n", argv[1], bitmap.Width(), bitmap.Height(),
                bitmap.BitsPerPixel(), argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bmpcopy: %s\n", e.what());
    return 1;
  }
  return 0;
}
