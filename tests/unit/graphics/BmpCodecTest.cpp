#include "platform/graphics/BmpCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/base/Stream.h"
#include "platform/graphics/Bitmap.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put(Bytes& b, std::size_t at, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A BMP file: file header, an info header of infoSize bytes, the extra bytes (palette or
// masks) and the pixel data.
struct BmpSpec {
  int infoSize = 40;
  int width = 2;
  int height = 2;
  int bits = 24;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
  Bytes extra;
  Bytes pixels;
  std::uint32_t masks[3] = {0, 0, 0};
};

Bytes Build(const BmpSpec& s) {
  Bytes b(14 + s.infoSize);
  b[0] = 'B';
  b[1] = 'M';
  Put(b, 14, s.infoSize, 4);
  if (s.infoSize == 12) {
    Put(b, 18, s.width, 2);
    Put(b, 20, s.height, 2);
    Put(b, 22, 1, 2);
    Put(b, 24, s.bits, 2);
  } else {
    Put(b, 18, static_cast<std::uint32_t>(s.width), 4);
    Put(b, 22, static_cast<std::uint32_t>(s.height), 4);
    Put(b, 26, 1, 2);
    Put(b, 28, s.bits, 2);
    Put(b, 30, s.compression, 4);
    Put(b, 46, s.colorsUsed, 4);
    if (s.infoSize >= 52)
      for (int i = 0; i < 3; ++i) Put(b, 54 + 4 * i, s.masks[i], 4);
  }
  b.insert(b.end(), s.extra.begin(), s.extra.end());
  Put(b, 10, static_cast<std::uint32_t>(b.size()), 4);
  b.insert(b.end(), s.pixels.begin(), s.pixels.end());
  Put(b, 2, static_cast<std::uint32_t>(b.size()), 4);
  return b;
}

template <class F>
BmpSpec Layout(F change) {
  BmpSpec s;
  change(s);
  return s;
}

void Load(const Bytes& file, TBitmap& out) { pipsnip::detail::ReadBmp(file.data(), file.size(), out); }

// Two palette entries: red and blue.
const Bytes kRedBlue = {0, 0, 255, 0, 255, 0, 0, 0};

TEST(BmpCodec, RoundTripsEveryWritableDepth) {
  for (TPixelFormat f : {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit}) {
    SCOPED_TRACE(f);
    TBitmap b(7, 5, f);
    if (f == pf4bit) b.SetPalette({clRed, RGB(1, 2, 3), clWhite});
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x)
        if ((x + y) % 3 == 0) b.SetPixel(x, y, f == pf1bit || f == pf4bit ? RGB(1, 2, 3) : RGB(x * 30, y * 50, 7));
    TMemoryStream stream;
    b.SaveToStream(stream);
    stream.SetPosition(0);
    TBitmap copy;
    copy.LoadFromStream(stream);
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(copy.PixelFormat(), f);
    EXPECT_EQ(copy.Palette(), b.Palette());
    ASSERT_EQ(copy.Width(), 7);
    ASSERT_EQ(copy.Height(), 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) ASSERT_EQ(copy.GetPixel(x, y), b.GetPixel(x, y)) << x << "," << y;
  }
}

TEST(BmpCodec, ReadsHeaderVariantsRowOrdersAndMasks) {
  struct Case {
    const char* name;
    BmpSpec layout;
    TPixelFormat format;
    TColor topLeft, topRight, bottomLeft;
  };
  Bytes rows24 = {0, 0, 255, 0, 255, 0, 0, 0,      // bottom row: red, lime
                  255, 0, 0, 255, 255, 255, 0, 0};  // top row: blue, white
  BmpSpec core = Layout([&](BmpSpec& s) { s.infoSize = 12; s.extra = Bytes{}; s.pixels = rows24; });
  BmpSpec topDown = Layout([&](BmpSpec& s) { s.height = -2; s.pixels = rows24; });
  BmpSpec v5 = Layout([&](BmpSpec& s) { s.infoSize = 124; s.pixels = rows24; });
  // 16 bits 5-6-5: bottom row red, lime; top row blue, black.
  BmpSpec rgb565 = Layout([&](BmpSpec& s) { s.bits = 16; s.compression = 3; s.extra = Bytes{0, 0xF8, 0, 0, 0xE0, 7, 0, 0, 0x1F, 0, 0, 0}; s.pixels = Bytes{0, 0xF8, 0xE0, 7, 0x1F, 0, 0, 0}; });
  // 16 bits, default 5-5-5.
  BmpSpec rgb555 = Layout([&](BmpSpec& s) { s.bits = 16; s.pixels = Bytes{0, 0x7C, 0xE0, 3, 0x1F, 0, 0xFF, 0x7F}; });
  BmpSpec v4masks = Layout([&](BmpSpec& s) { s.infoSize = 108; s.bits = 32; s.compression = 3; s.pixels = Bytes{0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0}; });
  v4masks.masks[0] = 0x000000FF, v4masks.masks[1] = 0x0000FF00, v4masks.masks[2] = 0x00FF0000;
  BmpSpec shortPalette = Layout([&](BmpSpec& s) { s.bits = 1; s.colorsUsed = 2; s.extra = kRedBlue; s.pixels = Bytes{0x40, 0, 0, 0, 0x80, 0, 0, 0}; });
  std::vector<Case> cases = {
      {"core", core, pf24bit, clBlue, clWhite, clRed},
      {"top-down", topDown, pf24bit, clRed, clLime, clBlue},
      {"v5", v5, pf24bit, clBlue, clWhite, clRed},
      {"565", rgb565, pf24bit, clBlue, clBlack, clRed},
      {"555", rgb555, pf24bit, clBlue, clWhite, clRed},
      {"v4 masks", v4masks, pf32bit, clRed, clBlack, clBlue},
      {"1-bit", shortPalette, pf1bit, clBlue, clRed, clRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap b;
    Load(Build(c.layout), b);
    EXPECT_EQ(b.PixelFormat(), c.format);
    EXPECT_EQ(b.GetPixel(0, 0), c.topLeft);
    EXPECT_EQ(b.GetPixel(1, 0), c.topRight);
    EXPECT_EQ(b.GetPixel(0, 1), c.bottomLeft);
  }
}

TEST(BmpCodec, DecodesRunLengths) {
  // 4 x 3, bottom row first: a run of 3, end of line; a literal of 4 with padding... and a
  // delta that skips the rest, then the end of the picture.
  BmpSpec rle8 = Layout([&](BmpSpec& s) { s.width = 4; s.height = 3; s.bits = 8; s.compression = 1; s.colorsUsed = 2; s.extra = kRedBlue; s.pixels = Bytes{3, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 2, 1, 1, 0, 1}; });
  TBitmap b;
  Load(Build(rle8), b);
  EXPECT_EQ(b.PixelFormat(), pf8bit);
  auto row = [&](int y) {
    std::string s;
    for (int x = 0; x < 4; ++x) s += b.GetPixel(x, y) == clBlue ? 'b' : 'r';
    return s;
  };
  EXPECT_EQ(row(2), "bbbr");
  EXPECT_EQ(row(1), "brbr");
  EXPECT_EQ(row(0), "rrrr");

  // RLE4: a run of 3 alternating nibbles, then an absolute run of 3 nibbles (2 bytes + pad).
  BmpSpec rle4 = Layout([&](BmpSpec& s) { s.width = 6; s.height = 1; s.bits = 4; s.compression = 2; s.colorsUsed = 2; s.extra = kRedBlue; s.pixels = Bytes{3, 0x10, 0, 3, 0x01, 0x10, 0, 1}; });
  Load(Build(rle4), b);
  EXPECT_EQ(b.PixelFormat(), pf4bit);
  std::string s;
  for (int x = 0; x < 6; ++x) s += b.GetPixel(x, 0) == clBlue ? 'b' : 'r';
  EXPECT_EQ(s, "brbrbb");
}

TEST(BmpCodec, MalformedFilesRaiseInvalidGraphic) {
  const BmpSpec good = Layout([&](BmpSpec& s) { s.pixels = Bytes(16, 0); });
  auto with = [&](auto change) {
    BmpSpec s = good;
    change(s);
    return Build(s);
  };
  auto patched = [&](std::size_t at, std::uint32_t v, int n) {
    Bytes b = Build(good);
    Put(b, at, v, n);
    return b;
  };
  Bytes goodFile = Build(good);
  struct Case {
    const char* name;
    Bytes file;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"not BM", patched(0, 'X', 1)},
      {"truncated header", Bytes(goodFile.begin(), goodFile.begin() + 30)},
      {"truncated pixels", Bytes(goodFile.begin(), goodFile.end() - 1)},
      {"unknown header size", patched(14, 64, 4)},
      {"header past the end", patched(14, 124, 4)},
      {"pixel offset past the end", patched(10, 1000, 4)},
      {"pixel offset inside the header", patched(10, 20, 4)},
      {"zero width", with([](BmpSpec& s) { s.width = 0; })},
      {"negative width", with([](BmpSpec& s) { s.width = -2; })},
      {"zero height", with([](BmpSpec& s) { s.height = 0; })},
      {"lowest height", with([](BmpSpec& s) { s.height = INT32_MIN; })},
      {"absurd size", with([](BmpSpec& s) { s.width = s.height = 0x7FFFFFFF; })},
      {"bad depth", with([](BmpSpec& s) { s.bits = 7; })},
      {"unknown compression", with([](BmpSpec& s) { s.compression = 9; })},
      {"RLE8 at 24 bits", with([](BmpSpec& s) { s.compression = 1; })},
      {"short palette", with([](BmpSpec& s) { s.bits = 8, s.colorsUsed = 3, s.extra = kRedBlue; })},
      {"palette larger than the depth", with([](BmpSpec& s) { s.bits = 1, s.colorsUsed = 3, s.extra = Bytes(12); })},
      {"masks missing", [&] { Bytes b = patched(30, 3, 4); Put(b, 28, 32, 2); b.resize(14 + 40 + 4); return b; }()},
      {"top-down RLE", with([](BmpSpec& s) { s.bits = 8, s.compression = 1, s.colorsUsed = 2, s.height = -2, s.extra = kRedBlue, s.pixels = {0, 1}; })},
      {"RLE run past the row", with([](BmpSpec& s) { s.bits = 8, s.compression = 1, s.colorsUsed = 2, s.extra = kRedBlue, s.pixels = {3, 1, 0, 1}; })},
      {"RLE literal past the row", with([](BmpSpec& s) { s.bits = 8, s.compression = 1, s.colorsUsed = 2, s.extra = kRedBlue, s.pixels = {0, 3, 1, 1, 1, 0, 0, 1}; })},
      {"RLE lines past the bottom", with([](BmpSpec& s) { s.bits = 8, s.compression = 1, s.colorsUsed = 2, s.extra = kRedBlue, s.pixels = {0, 0, 0, 0, 0, 0, 0, 1}; })},
      {"RLE delta past the end", with([](BmpSpec& s) { s.bits = 8, s.compression = 1, s.colorsUsed = 2, s.extra = kRedBlue, s.pixels = {0, 2, 5, 0, 0, 1}; })},
      {"RLE without its end", with([](BmpSpec& s) { s.bits = 8, s.compression = 1, s.colorsUsed = 2, s.extra = kRedBlue, s.pixels = {2, 1}; })},
      {"RLE4 literal cut short", with([](BmpSpec& s) { s.width = 8, s.bits = 4, s.compression = 2, s.colorsUsed = 2, s.extra = kRedBlue, s.pixels = {0, 6, 0x11}; })},
  };
  for (const Case& c : cases) {
    TBitmap b(1, 1);
    b.SetPixel(0, 0, clRed);
    EXPECT_THROW(Load(c.file, b), EInvalidGraphic) << c.name;
    EXPECT_EQ(b.GetPixel(0, 0), clRed) << c.name << ": the old picture stays";
  }
}

TEST(BmpCodec, HugeRunLengthPictureIsRefusedBeforeAllocating) {
  BmpSpec layout = Layout([&](BmpSpec& s) { s.width = 40000; s.height = 40000; s.bits = 8; s.compression = 1; s.colorsUsed = 2; s.extra = kRedBlue; s.pixels = Bytes{0, 1}; });
  Bytes file = Build(layout);
  TBitmap b;
  EXPECT_THROW(Load(file, b), EInvalidGraphic);
  EXPECT_THROW(pipsnip::detail::ReadBmp(file.data(), file.size(), b, 1 << 20), EInvalidGraphic);
}

TEST(BmpCodec, FilesAreOpenedAndCreatedThroughStreams) {
  std::string path = testing::TempDir() + "/bmpcodec-roundtrip.bmp";
  TBitmap b(3, 3, pf24bit);
  b.SetPixel(2, 2, clRed);
  b.SaveToFile(path);
  TBitmap copy;
  copy.LoadFromFile(path);
  EXPECT_EQ(copy.GetPixel(2, 2), clRed);
  std::remove(path.c_str());
  EXPECT_THROW(copy.LoadFromFile(path), EFOpenError);
  EXPECT_THROW(b.SaveToFile(testing::TempDir() + "/no-such-folder/x.bmp"), EFCreateError);
}

}  // namespace
