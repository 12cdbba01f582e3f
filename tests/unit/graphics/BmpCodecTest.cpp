/*
 * Tests the BMP reader and writer through TBitmap, the ReadBmp entry point and BmpFile. Build
 * assembles a file from a BmpFields description: the header fields first, then the extra bytes
 * (palette or masks), then the pixel data, with the size and pixel-offset fields set to match.
 * Layout starts from the 2 x 2 24-bit defaults and applies one change. The tests cover round
 * trips, header variants, run-length decoding and its edge cases, malformed files that must throw
 * and keep the old picture, size limits, area reads, and deferred loading where a drawing reads
 * only the pixels it shows.
 */
#include "platform/graphics/BmpCodec.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/base/ResourceStrings.h"
#include "platform/base/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/PictureSource.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low n bytes of v little-endian: Put(b, 14, 40, 4) stores 40, 0, 0, 0.
void Put(Bytes& b, std::size_t at, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A BMP file: file header, an info header of infoSize bytes, the extra bytes (palette or
// masks) and the pixel data.
struct BmpFields {
  int infoSize = 40;
  int width = 2;
  int height = 2;
  int bits = 24;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
  Bytes extra;
  Bytes pixels;
  // Written into the info header at 54, 58 and 62 only when infoSize is at least 52; with a
  // 40-byte header the masks go in extra instead.
  std::uint32_t masks[3] = {0, 0, 0};
};

Bytes Build(const BmpFields& s) {
  // Starts zeroed, so every field Build does not write, such as the reserved words and the
  // resolutions, is 0.
  Bytes b(14 + s.infoSize);
  b[0] = 'B';
  b[1] = 'M';
  Put(b, 14, s.infoSize, 4);
  // A 12-byte core header stores width and height in 2 bytes each; other sizes use 4 bytes, so a
  // negative height keeps its sign bits through the cast.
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
  // The pixel offset is taken after the extra bytes and before the pixels: 14 + 40 + 8 = 62 for a
  // 2-entry palette.
  Put(b, 10, static_cast<std::uint32_t>(b.size()), 4);
  b.insert(b.end(), s.pixels.begin(), s.pixels.end());
  // The file size field counts everything, so it is written last.
  Put(b, 2, static_cast<std::uint32_t>(b.size()), 4);
  return b;
}

template <class F>
BmpFields Layout(F change) {
  BmpFields s;
  change(s);
  return s;
}

// Decodes at once from memory and throws EInvalidGraphic on a bad file.
void Load(const Bytes& file, TBitmap& out) { pipsnip::detail::ReadBmp(file.data(), file.size(), out); }

// As a program loads a file: its pixels are read when first needed.
void LoadLater(const Bytes& file, TBitmap& out) {
  TMemoryStream m;
  m.WriteBuffer(file.data(), file.size());
  m.SetPosition(0);
  out.LoadFromStream(m);
}

// Two palette entries: red and blue.
const Bytes kRedBlue = {0, 0, 255, 0, 255, 0, 0, 0};

TEST(BmpCodec, RoundTripsEveryWritableDepth) {
  for (TPixelFormat f : {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit}) {
    SCOPED_TRACE(f);
    TBitmap b(7, 5, f);
    // The 4-bit bitmap gets a short custom palette containing RGB(1, 2, 3), and the saved palette
    // must come back equal.
    if (f == pf4bit) b.SetPalette({clRed, RGB(1, 2, 3), clWhite});
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x)
        if ((x + y) % 3 == 0) b.SetPixel(x, y, f == pf1bit || f == pf4bit ? RGB(1, 2, 3) : RGB(x * 30, y * 50, 7));
    TMemoryStream stream;
    b.SaveToStream(stream);
    stream.SetPosition(0);
    TBitmap copy;
    copy.LoadFromStream(stream);
    // Loading must consume the whole file from the stream.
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
    BmpFields layout;
    TPixelFormat format;
    TColor topLeft, topRight, bottomLeft;
  };
  Bytes rows24 = {0, 0, 255, 0, 255, 0, 0, 0,      // bottom row: red, lime
                  255, 0, 0, 255, 255, 255, 0, 0};  // top row: blue, white
  // No palette is needed at 24 bits, so extra is empty and the pixel offset is 14 + 12 = 26.
  BmpFields core = Layout([&](BmpFields& s) { s.infoSize = 12; s.extra = Bytes{}; s.pixels = rows24; });
  // A negative height means the rows are stored top first, so the first stored row, red and lime,
  // becomes the top.
  BmpFields topDown = Layout([&](BmpFields& s) { s.height = -2; s.pixels = rows24; });
  BmpFields v5 = Layout([&](BmpFields& s) { s.infoSize = 124; s.pixels = rows24; });
  // 16 bits 5-6-5: bottom row red, lime; top row blue, black.
  BmpFields rgb565 = Layout([&](BmpFields& s) { s.bits = 16; s.compression = 3; s.extra = Bytes{0, 0xF8, 0, 0, 0xE0, 7, 0, 0, 0x1F, 0, 0, 0}; s.pixels = Bytes{0, 0xF8, 0xE0, 7, 0x1F, 0, 0, 0}; });
  // 16 bits, default 5-5-5.
  BmpFields rgb555 = Layout([&](BmpFields& s) { s.bits = 16; s.pixels = Bytes{0, 0x7C, 0xE0, 3, 0x1F, 0, 0xFF, 0x7F}; });
  BmpFields v4masks = Layout([&](BmpFields& s) { s.infoSize = 108; s.bits = 32; s.compression = 3; s.pixels = Bytes{0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0}; });
  // The masks are set after Layout, and Build writes them inside the 108-byte header.
  v4masks.masks[0] = 0x000000FF, v4masks.masks[1] = 0x0000FF00, v4masks.masks[2] = 0x00FF0000;
  // colorsUsed 2 gives a palette of two entries, red then blue.
  BmpFields shortPalette = Layout([&](BmpFields& s) { s.bits = 1; s.colorsUsed = 2; s.extra = kRedBlue; s.pixels = Bytes{0x40, 0, 0, 0, 0x80, 0, 0, 0}; });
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
    // Each case compares three corners; row 0 is the top whatever the stored order.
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
  BmpFields rle8 = Layout([&](BmpFields& s) { s.width = 4; s.height = 3; s.bits = 8; s.compression = 1; s.colorsUsed = 2; s.extra = kRedBlue; s.pixels = Bytes{3, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 2, 1, 1, 0, 1}; });
  TBitmap b;
  Load(Build(rle8), b);
  // RLE8 (compression 1) loads as 8 bits, and RLE4 (compression 2) below loads as 4 bits.
  EXPECT_EQ(b.PixelFormat(), pf8bit);
  auto row = [&](int y) {
    std::string s;
    for (int x = 0; x < 4; ++x) s += b.GetPixel(x, y) == clBlue ? 'b' : 'r';
    return s;
  };
  // Row 2 is the bottom, the first row the stream fills.
  EXPECT_EQ(row(2), "bbbr");
  EXPECT_EQ(row(1), "brbr");
  EXPECT_EQ(row(0), "rrrr");

  // RLE4: a run of 3 alternating nibbles, then an absolute run of 3 nibbles (2 bytes + pad).
  BmpFields rle4 = Layout([&](BmpFields& s) { s.width = 6; s.height = 1; s.bits = 4; s.compression = 2; s.colorsUsed = 2; s.extra = kRedBlue; s.pixels = Bytes{3, 0x10, 0, 3, 0x01, 0x10, 0, 1}; });
  Load(Build(rle4), b);
  EXPECT_EQ(b.PixelFormat(), pf4bit);
  std::string s;
  for (int x = 0; x < 6; ++x) s += b.GetPixel(x, 0) == clBlue ? 'b' : 'r';
  EXPECT_EQ(s, "brbrbb");
}

// Streams that stop short of the picture's top or lack their end code, and runs past the
// right edge, on a 4 x 3 picture (bottom row first; index 0 red, 1 blue). What the codes do
// not reach keeps index 0; only data running out before the last pixel, with no end code,
// is damage.
TEST(BmpCodec, RunLengthStreamsMayEndEarlyOrWithoutTheirEndCode) {
  // Each case runs twice, as RLE8 and as RLE4, with the same intended pixels.
  for (const bool fourBit : {false, true}) {
    SCOPED_TRACE(fourBit ? "RLE4" : "RLE8");
    // A run repeats one index; for RLE4, index × 0x11 puts it in both nibbles so the run stays one
    // colour: index 1 gives 0x11.
    const auto run = [&](int count, int index) {
      return Bytes{static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(fourBit ? index * 0x11 : index)};
    };
    // An absolute run: escape 0, the count, then the indices, two per byte in RLE4, padded to an
    // even length; five 4-bit indices take 3 bytes, so the code is 5 bytes and gains a pad byte.
    const auto literal = [&](const Bytes& indices) {
      Bytes b{0, static_cast<std::uint8_t>(indices.size())};
      if (fourBit)
        for (std::size_t i = 0; i < indices.size(); i += 2)
          b.push_back(static_cast<std::uint8_t>(indices[i] << 4 | (i + 1 < indices.size() ? indices[i + 1] : 0)));
      else
        b.insert(b.end(), indices.begin(), indices.end());
      if (b.size() % 2) b.push_back(0);
      return b;
    };
    // The end-of-line and end-of-picture escapes.
    const Bytes eol = {0, 0}, end = {0, 1};
    const auto delta = [](int dx, int dy) { return Bytes{0, 2, static_cast<std::uint8_t>(dx), static_cast<std::uint8_t>(dy)}; };
    const auto join = [](std::initializer_list<Bytes> parts) {
      Bytes b;
      for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
      return b;
    };
    struct Case {
      const char* name;
      Bytes stream;
      const char* rows;  // top row first; empty: refused
    } const cases[] = {
        {"end before the last row", join({run(4, 1), eol, end}), "rrrr rrrr bbbb"},
        {"a delta, then the end", join({run(4, 1), eol, run(1, 1), delta(2, 1), end}), "rrrr brrr bbbb"},
        {"every pixel, no end code", join({run(4, 1), eol, run(2, 1), eol, run(3, 1), run(1, 0)}), "bbbr bbrr bbbb"},
        {"every pixel and the last end of line, no end code", join({run(4, 1), eol, run(2, 1), eol, run(4, 1), eol}), "bbbb bbrr bbbb"},
        {"data cut inside the picture", join({run(4, 1), eol, run(2, 1)}), ""},
        {"a run past the right edge", join({run(2, 0), run(3, 1), run(2, 1), eol, run(1, 1), end}), "rrrr brrr rrbb"},
        {"a literal past the right edge", join({literal({1, 0, 1, 1, 1}), eol, end}), "rrrr rrrr brbb"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Every case shares the 4 x 3 picture with the red and blue palette; only the stream
      // differs.
      const Bytes file = Build(Layout([&](BmpFields& s) {
        s.width = 4, s.height = 3, s.bits = fourBit ? 4 : 8, s.compression = fourBit ? 2 : 1, s.colorsUsed = 2;
        s.extra = kRedBlue, s.pixels = c.stream;
      }));
      TBitmap b;
      // An empty expectation marks a stream that must be refused with the invalid-bitmap message.
      if (*c.rows == 0) {
        try {
          Load(file, b);
          ADD_FAILURE() << "loaded";
        } catch (const EInvalidGraphic& e) {
          EXPECT_EQ(std::string(e.what()), std::string(SInvalidBitmap));
        }
        continue;
      }
      try {
        Load(file, b);
      } catch (const EInvalidGraphic&) {
        ADD_FAILURE() << "refused";
        continue;
      }
      std::string rows;
      for (int y = 0; y < 3; ++y) {
        if (y > 0) rows += ' ';
        // '?' flags any colour that is neither palette entry.
        for (int x = 0; x < 4; ++x) rows += b.GetPixel(x, y) == clBlue ? 'b' : b.GetPixel(x, y) == clRed ? 'r' : '?';
      }
      EXPECT_EQ(rows, c.rows);
    }
  }
}

TEST(BmpCodec, MalformedFilesRaiseInvalidGraphic) {
  // A valid 2 x 2 24-bit file: two rows of 6 pixel bytes, each padded to 8.
  const BmpFields good = Layout([&](BmpFields& s) { s.pixels = Bytes(16, 0); });
  auto with = [&](auto change) {
    BmpFields s = good;
    change(s);
    return Build(s);
  };
  // Overwrites one field of the good file and leaves the rest valid.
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
      {"zero width", with([](BmpFields& s) { s.width = 0; })},
      {"negative width", with([](BmpFields& s) { s.width = -2; })},
      {"zero height", with([](BmpFields& s) { s.height = 0; })},
      {"lowest height", with([](BmpFields& s) { s.height = INT32_MIN; })},
      {"absurd size", with([](BmpFields& s) { s.width = s.height = 0x7FFFFFFF; })},
      {"bad depth", with([](BmpFields& s) { s.bits = 7; })},
      {"unknown compression", with([](BmpFields& s) { s.compression = 9; })},
      {"RLE8 at 24 bits", with([](BmpFields& s) { s.compression = 1; })},
      {"short palette", with([](BmpFields& s) { s.bits = 8, s.colorsUsed = 3, s.extra = kRedBlue; })},
      {"palette larger than the depth", with([](BmpFields& s) { s.bits = 1, s.colorsUsed = 3, s.extra = Bytes(12); })},
      {"masks missing", [&] { Bytes b = patched(30, 3, 4); Put(b, 28, 32, 2); b.resize(14 + 40 + 4); return b; }()},
      {"top-down RLE", with([](BmpFields& s) { s.bits = 8, s.compression = 1, s.colorsUsed = 2, s.height = -2, s.extra = kRedBlue, s.pixels = {0, 1}; })},
      {"RLE lines past the bottom", with([](BmpFields& s) { s.bits = 8, s.compression = 1, s.colorsUsed = 2, s.extra = kRedBlue, s.pixels = {0, 0, 0, 0, 0, 0, 0, 1}; })},
      {"RLE delta past the end", with([](BmpFields& s) { s.bits = 8, s.compression = 1, s.colorsUsed = 2, s.extra = kRedBlue, s.pixels = {0, 2, 5, 0, 0, 1}; })},
      {"RLE without its end", with([](BmpFields& s) { s.bits = 8, s.compression = 1, s.colorsUsed = 2, s.extra = kRedBlue, s.pixels = {2, 1}; })},
      {"RLE4 literal cut short", with([](BmpFields& s) { s.width = 8, s.bits = 4, s.compression = 2, s.colorsUsed = 2, s.extra = kRedBlue, s.pixels = {0, 6, 0x11}; })},
  };
  for (const Case& c : cases) {
    // Each load targets a bitmap already holding a red pixel, which a refused file must leave in
    // place.
    TBitmap b(1, 1);
    b.SetPixel(0, 0, clRed);
    EXPECT_THROW(Load(c.file, b), EInvalidGraphic) << c.name;
    EXPECT_EQ(b.GetPixel(0, 0), clRed) << c.name << ": the old picture stays";
  }
}

TEST(BmpCodec, HugeRunLengthPictureIsRefusedBeforeAllocating) {
  // 40000 × 40000 at 8 bits is 1.6 GB of indices, although the stream holds only the end code.
  BmpFields layout = Layout([&](BmpFields& s) { s.width = 40000; s.height = 40000; s.bits = 8; s.compression = 1; s.colorsUsed = 2; s.extra = kRedBlue; s.pixels = Bytes{0, 1}; });
  Bytes file = Build(layout);
  TBitmap b;
  EXPECT_THROW(Load(file, b), EInvalidGraphic);
  // The same file is also refused when ReadBmp gets 1 << 20 as its fourth argument.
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
  // After removal, loading fails with EFOpenError; saving into a missing folder fails with
  // EFCreateError.
  EXPECT_THROW(copy.LoadFromFile(path), EFOpenError);
  EXPECT_THROW(b.SaveToFile(testing::TempDir() + "/no-such-folder/x.bmp"), EFCreateError);
}

// A bitmap of the given format with a different colour at every pixel the format allows.
std::unique_ptr<TBitmap> Patterned(TPixelFormat format, int width, int height) {
  auto b = std::make_unique<TBitmap>(width, height, format);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (format == pf24bit || format == pf32bit) {
        // True-colour formats take a colour from x and y; indexed ones take index (x + 3y) mod
        // 2^bits, so (2, 1) gets 5 at 4 bits and 1 at 1 bit.
        b->SetPixel(x, y, RGB(x * 13 & 0xFF, y * 7 & 0xFF, (x ^ y) & 0xFF));
      } else {
        b->SetIndex(x, y, static_cast<std::uint32_t>(x + 3 * y) % (1u << TBitmap::BitsOf(format)));
      }
    }
  return b;
}

Bytes FileOf(TBitmap& b) {
  TMemoryStream m;
  b.SaveToStream(m);
  // The file exactly as SaveToStream writes it.
  return m.Bytes();
}

TEST(BmpCodec, AnAreaReadsTheSamePixelsAsTheWholePicture) {
  const int width = 37, height = 23;
  struct Source {
    const char* name;
    Bytes file;
  };
  std::vector<Source> sources;
  // Saved files of each writable depth.
  for (TPixelFormat f : {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit}) sources.push_back({"plain", FileOf(*Patterned(f, width, height))});
  // 16 bits 5-5-5, top-down rows.
  Bytes pixels16;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels16.insert(pixels16.end(), {static_cast<std::uint8_t>(x * 9), static_cast<std::uint8_t>(y * 3)});
    // 37 pixels of 2 bytes make 74, padded by 2 to 76.
    if (width % 2) pixels16.insert(pixels16.end(), {0, 0});
  }
  sources.push_back({"16-bit top-down", Build(Layout([&](BmpFields& s) { s.width = width; s.height = -height; s.bits = 16; s.pixels = pixels16; }))});
  // RLE8: each row a run, a literal and a delta; the last two rows one run each.
  Bytes rle;
  for (int row = 0; row < height - 2; ++row) {
    rle.insert(rle.end(), {5, static_cast<std::uint8_t>(row), 0, 4, 1, 2, 3, 4, 0, 2, 3, 0, 2, 7, 0, 0});
  }
  rle.insert(rle.end(), {37, 9, 0, 0, 37, 8, 0, 1});
  Bytes palette(256 * 4);
  // Blue is i and green 255 - i, so each of the 256 indices has its own colour and a wrong index
  // shows as a wrong pixel.
  for (int i = 0; i < 256; ++i) palette[i * 4] = static_cast<std::uint8_t>(i), palette[i * 4 + 1] = static_cast<std::uint8_t>(255 - i);
  sources.push_back({"RLE8", Build(Layout([&](BmpFields& s) { s.width = width; s.height = height; s.bits = 8; s.compression = 1; s.extra = palette; s.pixels = rle; }))});
  // The whole picture, an inner block, one pixel, a strip on the right edge and the bottom row.
  const TRect areas[] = {Rect(0, 0, width, height), Rect(3, 2, 20, 9), Rect(9, 15, 10, 16), Rect(30, 0, width, height), Rect(0, 22, 37, 23)};
  for (const auto& source : sources) {
    TBitmap whole;
    Load(source.file, whole);
    pipsnip::detail::BmpFile file(TPictureSource::FromBytes(source.file));
    for (const TRect& area : areas) {
      // The part takes the file's format and palette, so pixels compare like for like.
      TBitmap part(area.Width(), area.Height(), file.Format());
      part.SetPalette(file.Palette());
      // ReadArea fills part with the area's pixels, part's (0, 0) being the area's top-left.
      file.ReadArea(area, part);
      int differing = 0;
      for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) differing += part.GetPixel(x - area.Left, y - area.Top) != whole.GetPixel(x, y);
      EXPECT_EQ(differing, 0) << source.name << " bits " << TBitmap::BitsOf(file.Format()) << " area " << area.Left << "," << area.Top;
    }
  }
}

// A folder of the test's own, emptied.
std::string Folder(const char* name) {
  // The process id keeps parallel runs apart; a leftover p.bmp is removed, and mkdir's result is
  // ignored because the folder may already exist.
  const std::string folder = testing::TempDir() + "/bmpcodec-" + name + "-" + std::to_string(::getpid());
  std::remove((folder + "/p.bmp").c_str());
  ::mkdir(folder.c_str(), 0755);
  return folder;
}

TEST(BmpCodec, DrawingAtNaturalSizeReadsOnlyWhatTheTargetShows) {
  // 40000 x 40000 at 24 bits: 4.8 GB of rows in a sparse file, far more than a bitmap may
  // hold; drawn into a small target, only the rows it shows are read.
  const int side = 40000;
  // No pixels go through Build; the rows are added on disk below.
  BmpFields fields = Layout([&](BmpFields& s) { s.width = side; s.height = side; s.bits = 24; });
  Bytes file = Build(fields);
  const std::string path = Folder("sparse") + "/p.bmp";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // One blue pixel at (20000, 20000): file row side - 1 - 20000.
    const std::uint64_t stride = TBitmap::StrideOf(side, 24);
    // Rows are stored bottom first: 40000 - 1 - 20000 = 19999 rows of 120000 bytes come before the
    // pixel's row, and 3 bytes per pixel put it at byte 60000 within that row.
    out.seekp(static_cast<std::streamoff>(file.size() + (side - 1 - 20000) * stride + 20000 * 3));
    // Stored as blue, green, red, so 255, 0, 0 is blue.
    out.put(static_cast<char>(255)).put(0).put(0);
  }
  // Extending the file to its full length leaves the unwritten rows as holes that read as zero
  // bytes, which are black pixels.
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(file.size() + TBitmap::StrideOf(side, 24) * side)), 0);
  TBitmap picture;
  picture.LoadFromFile(path);
  EXPECT_EQ(picture.Width(), side);
  TBitmap target(16, 16, pf32bit);
  // An offset of -19992 puts picture pixel (20000, 20000) at target (8, 8).
  target.Canvas()->Draw(-19992, -19992, &picture);
  EXPECT_EQ(target.GetPixel(8, 8), clBlue);
  // The neighbour comes from a hole, so it is black.
  EXPECT_EQ(target.GetPixel(7, 8), clBlack);
  // Whole, it is too large.
  EXPECT_THROW(picture.ScanLine(0), EOutOfResources);
  std::remove(path.c_str());
}

TEST(BmpCodec, ReadingALoadedPictureThroughConstLeavesItToTheFirstChange) {
  const std::unique_ptr<TBitmap> source = Patterned(pf24bit, 9, 6);
  const Bytes file = FileOf(*source);
  TBitmap picture;
  LoadLater(file, picture);
  const TBitmap& reader = picture;
  // Reads through a const reference must return the file's pixels before any change is made.
  EXPECT_EQ(reader.GetPixel(4, 3), source->GetPixel(4, 3));
  EXPECT_EQ(reader.GetIndex(8, 5), source->GetIndex(8, 5));
  EXPECT_EQ(0, std::memcmp(reader.ScanLine(2), source->ScanLine(2), 27));
  TBitmap copy;
  copy.Assign(&reader);
  // The first change takes over the pixels the const reads fetched.
  picture.SetPixel(0, 0, clBlack);
  source->SetPixel(0, 0, clBlack);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) ASSERT_EQ(picture.GetPixel(x, y), source->GetPixel(x, y)) << x << "," << y;
  // The copy taken before the change must save back to the same bytes as the file it came from.
  EXPECT_EQ(FileOf(copy), file);

  // Run lengths that stop inside the picture: every const read reports it, and the first
  // change empties the bitmap.
  const Bytes cut = Build(Layout([&](BmpFields& s) { s.bits = 8, s.compression = 1, s.colorsUsed = 2, s.extra = kRedBlue, s.pixels = {2, 1}; }));
  // The stream holds a 2-pixel run and no end code, so the 2 x 2 picture stops inside its first
  // row.
  TBitmap damaged;
  LoadLater(cut, damaged);
  const TBitmap& damagedReader = damaged;
  EXPECT_THROW(damagedReader.GetPixel(0, 0), EInvalidGraphic);
  EXPECT_THROW(damagedReader.ScanLine(0), EInvalidGraphic);
  // The header was read, so the width stays 2 until a non-const access.
  EXPECT_EQ(damaged.Width(), 2);
  EXPECT_THROW(damaged.ScanLine(0), EInvalidGraphic);
  // The failed non-const read leaves an empty bitmap.
  EXPECT_EQ(damaged.Width(), 0);
}

TEST(BmpCodec, RunLengthBombsCostOnlyWhatTheyHold) {
  // Only an end code after a header claiming a huge picture: a picture of index 0, of which
  // only what is drawn is read.
  const BmpFields bombs[] = {
      Layout([&](BmpFields& s) { s.width = 32767; s.height = 32767; s.bits = 8; s.compression = 1; s.colorsUsed = 2; s.extra = kRedBlue; s.pixels = {0, 1}; }),
      Layout([&](BmpFields& s) { s.width = 0x7FFFFFFF; s.height = 1; s.bits = 4; s.compression = 2; s.colorsUsed = 2; s.extra = kRedBlue; s.pixels = {0, 1}; }),
  };
  for (const auto& bomb : bombs) {
    TBitmap picture;
    LoadLater(Build(bomb), picture);
    // Loading reads only the header, so even a width of 0x7FFFFFFF is accepted.
    EXPECT_EQ(picture.Width(), bomb.width);
    TBitmap target(600, 600, pf32bit);
    // Centres the picture; with height 1, (600 - 1) / 2 = 299 puts the single row at target row
    // 299, the row the check reads.
    target.Canvas()->Draw((600 - picture.Width()) / 2, (600 - picture.Height()) / 2, &picture);
    // Pixels that no code reaches keep index 0, red.
    EXPECT_EQ(target.GetPixel(300, 299), clRed);
  }
}

}  // namespace
