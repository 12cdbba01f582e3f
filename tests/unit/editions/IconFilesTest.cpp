/*
 * Reads each edition's committed icon.ico and checks it byte by byte. The file must hold one 32 x
 * 32 image whose directory entry and info header state the expected depth, colour count and size,
 * and whose palette matches the spec. The AND mask must draw a silhouette, and the count of grey
 * pixels must fall within a stated range. The same suit also needs hicolor PNGs at six sizes,
 * checked only through their signature and IHDR chunk. The IconSpec rows in kIcons drive every
 * test, and SetUp reads the file and stops the test when its length is wrong.
 */
#include "tests/unit/editions/EditionFiles.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace editions_test;

namespace {

constexpr int kIconSide = 32;

struct IconSpec {
  std::string suit;
  int bitsPerPixel;
  std::vector<uint32_t> palette;  // as 0xRRGGBB
  // Length of the image data after the 22 bytes of file header and directory entry: a 40-byte info
  // header, the palette, the colour rows and the 1-bit mask rows; for heart, 40 + 8 + 32 × 4 + 32
  // × 4 = 304.
  uint32_t imageSize;
  int minGreyPixels;               // pixels in palette entries other than 0
  int maxGreyPixels;
};

std::vector<uint32_t> SpadePalette() {
  std::vector<uint32_t> p(16, 0);
  p[1] = 0x1C1C1C;
  p[2] = 0x505050;
  return p;
}

const IconSpec kIcons[] = {
    {"heart", 1, {0x000000, 0x000000}, 304, 0, 0},
    {"clover", 1, {0x000000, 0x353535}, 304, 1, 1},
    {"spade", 4, SpadePalette(), 744, 1, 8},
};

// Lets googletest print a parameter by its suit name alone.
void PrintTo(const IconSpec& want, std::ostream* out) { *out << want.suit; }

// The one 32 x 32 image of an icon file: palette index and transparency per pixel, top row first.
struct IconPixels {
  std::vector<int> index;
  std::vector<bool> transparent;
};

IconPixels Decode(const std::vector<uint8_t>& b, int bpp) {
  const size_t image = 22;
  // The palette holds 2^bpp entries of 4 bytes after the 40-byte info header, so colours start at
  // 70 for 1 bit and at 126 for 4 bits.
  const size_t colours = image + 40 + 4 * (size_t(1) << bpp);
  // Each colour row is padded to a multiple of 4 bytes: 4 bytes at 1 bit, 16 at 4 bits.
  const size_t colourStride = (kIconSide * bpp + 31) / 32 * 4;
  const size_t mask = colours + colourStride * kIconSide;
  IconPixels px{std::vector<int>(kIconSide * kIconSide), std::vector<bool>(kIconSide * kIconSide)};
  for (int stored = 0; stored < kIconSide; ++stored) {
    // Rows are stored bottom first, so stored row 0 fills row 31.
    const int row = kIconSide - 1 - stored;
    for (int c = 0; c < kIconSide; ++c) {
      const int bit = c * bpp;
      const uint8_t byte = b.at(colours + stored * colourStride + bit / 8);
      // The leftmost pixel sits in the high bits: at 4 bits, column 1 starts at bit 4, so the
      // shift is 8 - 4 - 4 = 0 and the mask 0xF.
      px.index[row * kIconSide + c] = (byte >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
      // Mask rows of 32 bits are already 4 bytes long, and a set bit marks the pixel transparent.
      px.transparent[row * kIconSide + c] = (b.at(mask + stored * 4 + c / 8) >> (7 - c % 8)) & 1;
    }
  }
  return px;
}

class IconFile : public testing::TestWithParam<IconSpec> {
protected:
  void SetUp() override {
    bytes = ReadBytes(EditionPath(GetParam().suit, "icon.ico"));
    // ASSERT ends the test here, so later reads never run on a file of the wrong length.
    ASSERT_EQ(bytes.size(), 22 + GetParam().imageSize) << GetParam().suit << "/icon.ico";
  }
  std::vector<uint8_t> bytes;
};

TEST_P(IconFile, HoldsOneImageOfTheStatedDepthPaletteAndSize) {
  const IconSpec& want = GetParam();
  EXPECT_EQ(U16(bytes, 0), 0u);
  EXPECT_EQ(U16(bytes, 2), 1u) << "type icon";
  EXPECT_EQ(U16(bytes, 4), 1u) << "one image";
  EXPECT_EQ(bytes[6], kIconSide);
  EXPECT_EQ(bytes[7], kIconSide);
  // The directory's colour count byte must equal the palette size: 2 for 1 bit and 16 for 4 bits.
  EXPECT_EQ(bytes[8], want.palette.size());
  EXPECT_EQ(U16(bytes, 12), uint32_t(want.bitsPerPixel));
  EXPECT_EQ(U32(bytes, 14), want.imageSize);
  EXPECT_EQ(U32(bytes, 18), 22u);

  EXPECT_EQ(U32(bytes, 22), 40u);
  EXPECT_EQ(U32(bytes, 26), uint32_t(kIconSide));
  EXPECT_EQ(U32(bytes, 30), uint32_t(2 * kIconSide)) << "colour rows and mask rows";
  EXPECT_EQ(U16(bytes, 34), 1u);
  EXPECT_EQ(U16(bytes, 36), uint32_t(want.bitsPerPixel));
  EXPECT_EQ(U32(bytes, 38), 0u);
  // The palette starts at 62, right after the 22-byte lead and the 40-byte info header.
  for (size_t i = 0; i < want.palette.size(); ++i)
    EXPECT_EQ(PaletteRgb(bytes, 62, int(i)), want.palette[i]) << "palette entry " << i;
}

TEST_P(IconFile, IsASilhouetteFillingTheSquareOnTransparency) {
  const IconSpec& want = GetParam();
  const IconPixels px = Decode(bytes, want.bitsPerPixel);
  auto opaque = [&](int c, int r) { return !px.transparent[r * kIconSide + c]; };
  for (const auto& [c, r] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}})
    EXPECT_FALSE(opaque(c, r)) << "corner " << c << "," << r;
  // An even-sized square has no single middle pixel, so either of the two nearest on row 16 will
  // do.
  EXPECT_TRUE(opaque(15, 16) || opaque(16, 16)) << "middle";
  bool top = false, bottom = false, left = false, right = false;
  for (int i = 0; i < kIconSide; ++i) {
    top |= opaque(i, 0);
    bottom |= opaque(i, 31);
    left |= opaque(0, i);
    right |= opaque(31, i);
  }
  EXPECT_TRUE(top && bottom && left && right) << "the silhouette reaches every side";

  int greys = 0;
  for (size_t i = 0; i < px.index.size(); ++i) {
    // Transparent pixels must use index 0, black in every palette here; only opaque pixels with
    // another index count as grey.
    if (px.transparent[i]) EXPECT_EQ(px.index[i], 0) << "transparent pixel " << i << " is not black";
    else if (px.index[i] != 0) ++greys;
  }
  EXPECT_GE(greys, want.minGreyPixels);
  EXPECT_LE(greys, want.maxGreyPixels);
}

TEST_P(IconFile, HasDesktopPngsAtEverySize) {
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    const std::string path = std::string(PIPSNIP_SOURCE_DIR) + "/packaging/icons/hicolor/" + dim +
                             "/apps/pipsnip-" + GetParam().suit + ".png";
    const std::vector<uint8_t> png = ReadBytes(path);
    // 33 bytes cover the 8-byte signature, the IHDR length and type, its 13 data bytes and its
    // CRC, so every read below stays inside the file.
    ASSERT_GE(png.size(), 33u) << path;
    EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    // Width and height are big-endian at 16 and 20; byte 24 is the bit depth and byte 25 the
    // colour type.
    EXPECT_EQ(BigU32(png, 16), uint32_t(size)) << path;
    EXPECT_EQ(BigU32(png, 20), uint32_t(size)) << path;
    EXPECT_EQ(png[24], 8) << "bits per channel";
    EXPECT_EQ(png[25], 6) << "RGBA";
  }
}

// Names each instance by suit, so a failure is reported with heart, clover or spade in its name.
INSTANTIATE_TEST_SUITE_P(Editions, IconFile, testing::ValuesIn(kIcons),
                         [](const testing::TestParamInfo<IconSpec>& info) { return info.param.suit; });

} // namespace
