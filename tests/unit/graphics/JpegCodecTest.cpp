// The libjpeg wrappers: the exact file the encoder writes, area decoding against a whole
// decode, colour spaces and errors.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "platform/base/Exceptions.h"
#include "platform/graphics/formats/JpegDecoder.h"
#include "platform/graphics/formats/JpegEncoder.h"
#include "tests/unit/graphics/JpegTestPictures.h"

using namespace pipsnip::detail;

namespace {

// One marker segment as Segments splits it: the byte after 0xFF, and the payload after the
// two-byte big-endian length, whose value counts itself but not the marker.
struct Segment {
  int marker;
  std::vector<std::uint8_t> body;  // without the length bytes
};

// Splits JPEG data into its marker segments up to the first SOS (entropy data skipped).
std::vector<Segment> Segments(const std::vector<std::uint8_t>& data) {
  std::vector<Segment> out;
  // The data must begin with SOI (0xFF 0xD8), which has no length, so the walk starts at offset 2.
  EXPECT_EQ(data[0], 0xFF);
  EXPECT_EQ(data[1], 0xD8);
  std::size_t at = 2;
  // Four bytes are needed for the marker and its length before a segment can be read; a shorter
  // tail ends the walk.
  while (at + 4 <= data.size()) {
    EXPECT_EQ(data[at], 0xFF) << "at " << at;
    int marker = data[at + 1];
    std::size_t length = data[at + 2] << 8 | data[at + 3];
    // The length counts its own two bytes, so the body runs from at + 4 to at + 2 + length; a
    // length of 16 gives a 14-byte body.
    out.push_back({marker, {data.begin() + at + 4, data.begin() + at + 2 + length}});
    at += 2 + length;
    // Entropy-coded data follow SOS without a length field, so walking on would misread them; SOS
    // is the last segment returned.
    if (marker == 0xDA) break;
  }
  return out;
}

// The area's pixels, three bytes each; rows asked for in four bytes must carry a 0 as the fourth.
std::vector<std::uint8_t> Decode(const std::vector<std::uint8_t>& jpeg, const TRect& area,
                                 TJpegRows layout = TJpegRows::Bgr) {
  // Bgr0 rows hold four bytes a pixel, of which only the first three are kept.
  const int step = layout == TJpegRows::Bgr0 ? 4 : 3;
  std::vector<std::uint8_t> pixels;
  int fourthBytesSet = 0;
  TRect got = DecodeJpegArea(
      jpeg.data(), jpeg.size(), area,
      [&](int row, const std::uint8_t* bgr) {
        // Rows must arrive in order and be numbered from the area's top: the first call must say
        // 0, as nothing is collected yet, and each later one the count of whole rows stored before
        // it.
        EXPECT_EQ(static_cast<std::size_t>(row), pixels.size() / (area.Width() * 3));
        for (int x = 0; x < area.Width(); ++x, bgr += step) {
          pixels.insert(pixels.end(), bgr, bgr + 3);
          if (step == 4 && bgr[3] != 0) ++fourthBytesSet;
        }
      },
      nullptr, layout);
  // The decoder returns the rectangle it decoded; every caller here passes an area inside the
  // picture, so it must come back unchanged.
  EXPECT_EQ(got, area);
  EXPECT_EQ(fourthBytesSet, 0);
  return pixels;
}

// Copies rectangle r out of a whole-picture BGR buffer whose rows are width * 3 bytes, giving rows
// of r.Width() * 3 bytes.
std::vector<std::uint8_t> Crop(const std::vector<std::uint8_t>& pixels, int width, const TRect& r) {
  std::vector<std::uint8_t> out;
  for (int y = r.Top; y < r.Bottom; ++y) {
    auto row = pixels.begin() + (static_cast<std::size_t>(y) * width + r.Left) * 3;
    out.insert(out.end(), row, row + r.Width() * 3);
  }
  return out;
}

// Hands the encoder rows straight from the buffer, row y starting at y * width * 3; the buffer
// must hold height such rows and outlive the call.
std::vector<std::uint8_t> EncodeBgr(const std::vector<std::uint8_t>& bgr, int width, int height,
                                    JpegEncodeOptions options = {}) {
  return EncodeJpeg(width, height, [&](int y) { return &bgr[static_cast<std::size_t>(y) * width * 3]; },
                    options);
}

// Runs action and gives the libjpeg message number of an EJPEG it throws, or -1 when it returns
// normally; any other exception passes through.
int ErrorNumberOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EJPEG& e) {
    return e.MessageNumber();
  }
  return -1;
}

// For each position in zigzag order, the index of that coefficient in row-major order; DQT
// segments store their 64 entries in zigzag order.
const int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                         12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                         35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                         58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The Annex K luminance quantization table in row-major order, read through kZigzag to compare
// with what the encoder writes.
const int kLuminance[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                            14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                            18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                            49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
// The chrominance counterpart, also row-major.
const int kChrominance[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                              24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// Narrows each int to a byte, so character and number literals can be mixed in one expected body.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  return {values.begin(), values.end()};
}

// The standard tables of the JPEG standard's Annex K: class/id byte, 16 counts, values.
std::vector<std::uint8_t> StandardHuffman(int classAndId) {
  // The first byte is the DHT class (high nibble, 0 for DC, 1 for AC) and table id (low nibble); a
  // value not in the switch gets this byte alone.
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(classAndId)};
  std::vector<std::uint8_t> counts, values;
  switch (classAndId) {
    case 0x00:
      // The 16 counts give how many codes have each length from 1 to 16 bits and sum to the number
      // of values: here 1 + 5 + 6 = 12.
      counts = Bytes({0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0});
      values = Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
      break;
    case 0x01:
      counts = Bytes({0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0});
      values = Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
      break;
    case 0x10:
      // These counts sum to 162, the number of AC values that follow.
      counts = Bytes({0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d});
      values = Bytes({0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51,
                      0x61, 0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1,
                      0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18,
                      0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39,
                      0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57,
                      0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75,
                      0x76, 0x77, 0x78, 0x79, 0x7a, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92,
                      0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7,
                      0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
                      0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8,
                      0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2,
                      0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa});
      break;
    case 0x11:
      counts = Bytes({0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77});
      values = Bytes({0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07,
                      0x61, 0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09,
                      0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25,
                      0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38,
                      0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56,
                      0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74,
                      0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,
                      0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5,
                      0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
                      0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6,
                      0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2,
                      0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa});
      break;
  }
  out.insert(out.end(), counts.begin(), counts.end());
  out.insert(out.end(), values.begin(), values.end());
  return out;
}

}  // namespace

// Quality 80 is checked through table scaling: libjpeg scales by 200 - 2 * 80 = 40 percent, so the
// first luminance entry 16 becomes (16 * 40 + 50) / 100 = 6, clamped to 1..255.
TEST(JpegEncoder, WritesBaselineJfifWithTheStandardTablesAtQuality80) {
  const int width = 37, height = 21;
  auto data = EncodeBgr(jpegtest::TexturedBgr(width, height), width, height, {.Quality = 80});
  auto segments = Segments(data);

  std::vector<int> markers;
  std::map<int, std::vector<std::uint8_t>> quant, huffman;
  for (const auto& s : segments) {
    markers.push_back(s.marker);
    // A DQT body starts with a byte whose low nibble is the table id (precision 0 here), so the
    // key is the id and the stored table is the 64 entries after it.
    if (s.marker == 0xDB) quant[s.body[0]] = {s.body.begin() + 1, s.body.end()};
    // DHT bodies are kept whole, class/id byte included, to match what StandardHuffman builds.
    if (s.marker == 0xC4) huffman[s.body[0]] = s.body;
  }
  // SOI, APP0, two DQT, SOF0, four DHT, SOS: no other application, comment or restart segment.
  EXPECT_EQ(markers, (std::vector<int>{0xE0, 0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xDA}));
  EXPECT_EQ(segments[0].body, Bytes({'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0}));
  // SOF0: 8-bit samples, height and width as 16-bit values (both under 256, so the high bytes are
  // 0), then three components: the first sampled 2x2 with quant table 0, the other two 1x1 with
  // table 1.
  EXPECT_EQ(segments[3].body, Bytes({8, 0, height, 0, width, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}));

  ASSERT_EQ(quant.size(), 2u);
  for (int table = 0; table < 2; ++table) {
    const int* annex = table == 0 ? kLuminance : kChrominance;
    std::vector<std::uint8_t> expected;
    for (int k = 0; k < 64; ++k)
      expected.push_back(static_cast<std::uint8_t>(std::clamp((annex[kZigzag[k]] * 40 + 50) / 100, 1, 255)));
    EXPECT_EQ(quant[table], expected) << "table " << table;
  }
  for (int id : {0x00, 0x01, 0x10, 0x11}) EXPECT_EQ(huffman[id], StandardHuffman(id)) << id;
  // One interleaved scan: Y with tables 0/0, Cb and Cr with 1/1.
  EXPECT_EQ(segments.back().body, Bytes({3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0}));
  // The file must end with EOI.
  EXPECT_EQ(data[data.size() - 2], 0xFF);
  EXPECT_EQ(data.back(), 0xD9);
}

TEST(JpegEncoder, KeepsTheColoursOfBlueGreenRedRows) {
  // Left half pure red, right half pure blue, in the bitmap's byte order.
  const int width = 32, height = 16;
  std::vector<std::uint8_t> bgr;
  for (int i = 0; i < width * height; ++i) {
    bool red = i % width < width / 2;
    // Bytes go blue, green, red, so a red pixel is 0, 0, 255.
    bgr.insert(bgr.end(), {std::uint8_t(red ? 0 : 255), 0, std::uint8_t(red ? 255 : 0)});
  }
  auto decoded = Decode(EncodeBgr(bgr, width, height), Rect(0, 0, width, height));
  // Sampled on row 8 at x = 3 and x = 28, far from the colour edge at x = 16 where chroma
  // subsampling blurs; each channel may be off by 3.
  for (auto [x, b, r] : {std::tuple{3, 0, 255}, {28, 255, 0}}) {
    const auto* p = &decoded[(8 * width + x) * 3];
    EXPECT_NEAR(p[0], b, 3) << x;
    EXPECT_LE(p[1], 3) << x;
    EXPECT_NEAR(p[2], r, 3) << x;
  }
}

TEST(JpegEncoder, HonoursGrayscaleAndProgressive) {
  const int width = 19, height = 11;
  auto bgr = jpegtest::TexturedBgr(width, height);
  // Grayscale must leave a single component, and Progressive must set the header's progressive
  // flag.
  auto gray = EncodeBgr(bgr, width, height, {.Grayscale = true});
  auto header = ReadJpegHeader(gray.data(), gray.size());
  EXPECT_EQ(header.Components, 1);
  auto progressive = EncodeBgr(bgr, width, height, {.Progressive = true});
  EXPECT_TRUE(ReadJpegHeader(progressive.data(), progressive.size()).Progressive);
}

TEST(JpegDecoder, AreaDecodeEqualsTheWholeDecode) {
  // The size is a multiple of neither 8 nor 16, so the last block row and column are partial.
  const int width = 203, height = 157;
  auto bgr = jpegtest::TexturedBgr(width, height);
  struct Source {
    const char* name;
    jpegtest::Layout layout;
  };
  // Each layout sets the first component's sampling factors, progression and written colour space,
  // covering the upsampling paths the area decoder must match.
  const Source sources[] = {
      {"4:2:0", {2, 2, false, JCS_YCbCr}},      {"4:2:2", {2, 1, false, JCS_YCbCr}},
      {"4:4:4", {1, 1, false, JCS_YCbCr}},      {"4:2:0 progressive", {2, 2, true, JCS_YCbCr}},
      {"grayscale", {1, 1, false, JCS_GRAYSCALE}}, {"4:1:1 (4x1)", {4, 1, false, JCS_YCbCr}},
  };
  // The areas include a single pixel, a 2x2 square across x and y = 16, a two-row strip, the whole
  // picture, one touching the right and bottom edges and one inset by a pixel on every side.
  const TRect areas[] = {
      Rect(17, 9, 120, 77),   Rect(3, 5, 14, 12),    Rect(33, 31, 34, 32),  Rect(101, 99, width, height),
      Rect(1, 1, width - 1, height - 1), Rect(0, 0, width, height), Rect(15, 15, 17, 17), Rect(31, 47, 97, 49),
  };
  for (const auto& source : sources) {
    auto jpeg = jpegtest::Encode(bgr, width, height, source.layout);
    // The reference is libjpeg's own default decode, so any difference from area decoding, in
    // either row layout, fails.
    auto whole = jpegtest::DecodeWhole(jpeg);
    for (const auto& area : areas) {
      for (TJpegRows layout : {TJpegRows::Bgr, TJpegRows::Bgr0}) {
        EXPECT_EQ(Decode(jpeg, area, layout), Crop(whole, width, area))
            << source.name << " area " << area.Left << "," << area.Top << "-" << area.Right << ","
            << area.Bottom << (layout == TJpegRows::Bgr0 ? " in four bytes" : "");
      }
    }
  }
}

TEST(JpegDecoder, ClipsTheAreaToThePicture) {
  auto jpeg = EncodeBgr(jpegtest::TexturedBgr(20, 10), 20, 10);
  int rows = 0;
  // The area hangs off the left and bottom; clipping to the 20 x 10 picture keeps x 0..8 and y
  // 4..10, six rows.
  TRect got = DecodeJpegArea(jpeg.data(), jpeg.size(), Rect(-5, 4, 8, 40), [&](int, const std::uint8_t*) { ++rows; });
  EXPECT_EQ(got, Rect(0, 4, 8, 10));
  EXPECT_EQ(rows, 6);
  // An area starting at x = 20, the picture's width, clips to nothing: the empty rectangle is
  // returned and the callback never runs, so rows stays 6.
  EXPECT_TRUE(DecodeJpegArea(jpeg.data(), jpeg.size(), Rect(20, 0, 30, 5), [&](int, const std::uint8_t*) { ++rows; })
                  .IsEmpty());
  EXPECT_EQ(rows, 6);
}

TEST(JpegDecoder, ConvertsCmykAndYcckToTheirColours) {
  // Inverted CMYK as Adobe writes it (255 = no ink): red, green, blue, 50% black.
  const int width = 32, height = 8;
  const std::uint8_t inks[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
  const int expected[4][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {128, 128, 128}};  // B, G, R
  std::vector<std::uint8_t> cmyk;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) cmyk.insert(cmyk.end(), inks[x / 8], inks[x / 8] + 4);
  for (J_COLOR_SPACE space : {JCS_CMYK, JCS_YCCK}) {
    // Input is four-byte CMYK; the file is written as CMYK or, converted by libjpeg, as YCCK.
    auto jpeg = jpegtest::Encode(cmyk, width, height, {1, 1, false, space}, JCS_CMYK, 4);
    auto decoded = Decode(jpeg, Rect(0, 0, width, height));
    // Three- and four-byte rows must decode to the same colours.
    EXPECT_EQ(Decode(jpeg, Rect(0, 0, width, height), TJpegRows::Bgr0), decoded);
    for (int band = 0; band < 4; ++band)
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(decoded[(4 * width + band * 8 + 4) * 3 + c], expected[band][c], 4)
            << "space " << space << " band " << band << " channel " << c;
  }
}

TEST(JpegDecoder, RaisesEJPEGWithTheLibraryMessageNumber) {
  const std::string text = "This is not a picture, only a few words of text.\n";
  auto textData = std::vector<std::uint8_t>(text.begin(), text.end());
  // Text does not start with SOI, so the header read fails with JERR_NO_SOI; zero bytes fail
  // earlier, with JERR_INPUT_EMPTY.
  EXPECT_EQ(ErrorNumberOf([&] { ReadJpegHeader(textData.data(), textData.size()); }), JERR_NO_SOI);
  EXPECT_EQ(ErrorNumberOf([&] { ReadJpegHeader(textData.data(), 0); }), JERR_INPUT_EMPTY);

  // A sound header with its data cut short reads fine and fails when the cut rows are decoded.
  const int width = 64, height = 64;
  auto jpeg = EncodeBgr(jpegtest::TexturedBgr(width, height), width, height);
  // Keeping two thirds keeps the header and cuts the entropy data.
  jpeg.resize(jpeg.size() * 2 / 3);
  EXPECT_EQ(ReadJpegHeader(jpeg.data(), jpeg.size()).Height, height);
  // Running out of data is a warning in libjpeg, yet here it surfaces as an EJPEG carrying
  // JWRN_JPEG_EOF.
  EXPECT_EQ(ErrorNumberOf([&] { Decode(jpeg, Rect(0, 0, width, height)); }), JWRN_JPEG_EOF);
  EXPECT_EQ(ErrorNumberOf([&] { Decode(jpeg, Rect(0, 0, width, 8)); }), -1);  // the rows before the cut are whole
}

TEST(JpegDecoder, ProgressivePictureBeyondTheBudgetOfItsFileIsTooLarge) {
  // A progressive picture keeps every coefficient: a small file stating 6000 x 6000 (about
  // 100 MB of coefficients) or 60000 x 60000 (gigabytes) is refused before they are allocated.
  for (const int side : {6000, 60000}) {
    // A 16 x 16 progressive file is made and its SOF2 patched to claim the larger size.
    auto jpeg = EncodeBgr(jpegtest::TexturedBgr(16, 16), 16, 16, {.Progressive = true});
    const std::uint8_t sofMarker[] = {0xFF, 0xC2};
    auto sof = std::search(jpeg.begin(), jpeg.end(), std::begin(sofMarker), std::end(sofMarker));
    ASSERT_NE(sof, jpeg.end());
    // After FF C2 come the length (bytes 2-3) and precision (4), then height at 5-6 and width at
    // 7-8, big-endian: 6000 is written as 0x17, 0x70.
    for (int i : {5, 7}) sof[i] = static_cast<std::uint8_t>(side >> 8), sof[i + 1] = static_cast<std::uint8_t>(side & 0xFF);
    // The header read accepts the claimed size; the refusal must come at decoding.
    EXPECT_EQ(ReadJpegHeader(jpeg.data(), jpeg.size()).Width, side);
    try {
      // Even a 16 x 16 area must be refused; a decode that returns fails the test.
      Decode(jpeg, Rect(0, 0, 16, 16));
      ADD_FAILURE() << side << ": decoded";
    } catch (const EInvalidGraphic& error) {
      // The refusal is an EInvalidGraphic rather than an EJPEG, and its message must contain this
      // text.
      EXPECT_NE(error.Message().find("JPEG イメージが大きすぎます"), std::string::npos) << side << ": " << error.Message();
    }
  }
}
