// maskdraw <project-root>: draws each edition's suit mask (editions/<suit>/mask.bmp), program
// icon (editions/<suit>/icon.ico) and desktop icons
// (packaging/icons/hicolor/<n>x<n>/apps/pipsnip-<suit>.png) from the suit outlines.
#include "tools/maskdraw/Coverage.h"
#include "tools/maskdraw/IconFile.h"
#include "tools/maskdraw/MaskFile.h"
#include "tools/maskdraw/PngFile.h"
#include "tools/maskdraw/SuitShapes.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace pipsnip::maskdraw;

namespace {

struct Edition {
  const char* suit;
  std::array<uint8_t, 6> greys;   // mask palette entries 0..5
  int iconBits;
  std::vector<uint8_t> iconPalette;
};

const Edition kEditions[] = {
    {"heart", {0x1B, 0x92, 0xEE, 0xC1, 0x6A, 0x42}, 1, {0x00, 0x00}},
    {"clover", {0xD4, 0x8B, 0xF4, 0xB5, 0x62, 0x35}, 1, {0x00, 0x35}},
    {"spade", {0xF5, 0x1C, 0xAB, 0x80, 0x50, 0xD0}, 4,
     {0x00, 0x1C, 0x50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

constexpr int kMaskSamples = 4;
constexpr int kIconSide = 32;
constexpr int kIconSamples = 8;
const int kDesktopSizes[] = {16, 32, 48, 64, 128, 256};

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The icon is the silhouette in palette entry 0; the editions whose palettes carry greys use
// them for a few of the least covered edge pixels, as their icons always have.
IconImage MakeIcon(const Edition& e, const Coverage& c) {
  IconImage icon{c.side, e.iconBits, e.iconPalette, std::vector<uint8_t>(c.counts.size(), 0),
                 std::vector<bool>(c.counts.size(), false)};
  for (int row = 0; row < c.side; ++row)
    for (int column = 0; column < c.side; ++column)
      icon.transparent[row * c.side + column] = !c.Inside(column, row);

  if (e.iconPalette[1] != 0 && e.iconBits == 1) {
    // One edge pixel, the least covered one, in the second colour.
    int best = -1;
    for (size_t i = 0; i < c.counts.size(); ++i)
      if (!icon.transparent[i] && (best < 0 || c.counts[i] < c.counts[best])) best = static_cast<int>(i);
    if (best >= 0) icon.indices[best] = 1;
  } else if (e.iconBits == 4) {
    // The lower, round edge of the lobes, away from the stem: faint pixels in the lighter grey,
    // the others darker.
    for (int row = c.side * 2 / 3; row < c.side * 5 / 6; ++row) {
      for (int column = 0; column < c.side; ++column) {
        const int i = row * c.side + column;
        const bool besideStem = column >= c.side * 3 / 8 && column < c.side * 5 / 8;
        if (icon.transparent[i] || besideStem) continue;
        const double covered = static_cast<double>(c.counts[i]) / c.Full();
        if (covered < 0.6) icon.indices[i] = 2;
        else if (covered < 0.75) icon.indices[i] = 1;
      }
    }
  }
  return icon;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: maskdraw <project-root>\n");
    return 2;
  }
  try {
    const fs::path root = argv[1];
    for (const Edition& e : kEditions) {
      const auto shape = MakeSuitShape(e.suit);
      const fs::path folder = root / "editions" / e.suit;
      WriteFile(folder / "mask.bmp", EncodeMask(MeasureCoverage(*shape, 600, kMaskSamples), e.greys));
      WriteFile(folder / "icon.ico",
                EncodeIcon(MakeIcon(e, MeasureCoverage(*shape, kIconSide, kIconSamples))));
      for (int size : kDesktopSizes) {
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        WriteFile(root / "packaging/icons/hicolor" / dim / "apps" / (std::string("pipsnip-") + e.suit + ".png"),
                  EncodeSilhouettePng(MeasureCoverage(*shape, size, kIconSamples)));
      }
    }
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "maskdraw: %s\n", ex.what());
    return 1;
  }
  return 0;
}
