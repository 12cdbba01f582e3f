// pipsnip-gallery: the program's own controls in a real window.
// pipsnip-gallery pixel <file.ppm> <x> <y> <RRGGBB>: exits 0 when the pixel of a binary PPM
// screen capture has that colour (for the end-to-end check), printing what it found.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/program/ProgramMain.h"
#include "platform/ui/Application.h"
#include "tools/gallery/GalleryForm.h"

namespace {

TGalleryForm* GalleryForm = nullptr;

int CheckPixel(const std::string& file, int x, int y, unsigned long want) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, maxval = 0;
  in >> magic >> w >> h >> maxval;
  in.get();
  if (!in || magic != "P6" || maxval != 255 || x < 0 || y < 0 || x >= w || y >= h) {
    std::cerr << "not a readable 8-bit PPM, or the point is outside it\n";
    return 2;
  }
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
  const unsigned long got = static_cast<unsigned long>(rgb[at]) << 16 | rgb[at + 1] << 8 | rgb[at + 2];
  std::printf("%06lX\n", got);
  return got == want ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::string(argv[1]) == "pixel")
    return CheckPixel(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::strtoul(argv[5], nullptr, 16));

  return RunProgram("Pipsnip gallery", [] { Application->CreateForm(&GalleryForm); });
}
