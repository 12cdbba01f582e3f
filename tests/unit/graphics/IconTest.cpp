// Reading icon files: the three editions' icons as committed, drawing with the mask, and
// malformed files refused without touching the icon already loaded.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/base/Stream.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Icon.h"

namespace {

std::vector<std::uint8_t> EditionIcon(const std::string& suit) {
  std::ifstream in(std::string(PIPSNIP_SOURCE_DIR) + "/editions/" + suit + "/icon.ico", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int OpaqueInRow(const TIcon& icon, int y) {
  int n = 0;
  for (int x = 0; x < icon.Width(); ++x) n += !icon.IsTransparentAt(x, y);
  return n;
}

struct TEditionIconCase {
  const char* Suit;
  int TopRowOpaque, BottomRowOpaque;  // tells the rows apart from a flipped reading
  TPoint Edge;                        // a pixel with its colour: a grey edge pixel where there is one
  TColor EdgeColor;
};

constexpr TEditionIconCase kEditionIcons[] = {
    {"heart", 12, 2, {16, 31}, clBlack},
    {"clover", 6, 4, {9, 3}, 0x353535},
    {"spade", 2, 6, {30, 24}, 0x1C1C1C},
};

// Each case loads one edition's committed icon and checks its size, format, transparency, colours
// and save round trip; SCOPED_TRACE labels any failure with the suit.
TEST(Icon, ReadsEachEditionsSilhouetteWithTransparentOutside) {
  for (const TEditionIconCase& c : kEditionIcons) {
    SCOPED_TRACE(c.Suit);
    const std::vector<std::uint8_t> bytes = EditionIcon(c.Suit);
    TIcon icon;
    // The whole file is handed over in one buffer, so the loader gets the same bytes that the save
    // at the end must reproduce.
    icon.LoadFromMemory(bytes.data(), bytes.size());
    ASSERT_EQ(icon.Width(), 32);
    ASSERT_EQ(icon.Height(), 32);
    EXPECT_EQ(icon.Image().PixelFormat(), pf32bit);
    // All four corners must come out transparent and the centre opaque, so the mask is read
    // against the right pixels.
    for (TPoint corner : {TPoint{0, 0}, TPoint{31, 0}, TPoint{0, 31}, TPoint{31, 31}})
      EXPECT_TRUE(icon.IsTransparentAt(corner.X, corner.Y)) << corner.X << "," << corner.Y;
    EXPECT_FALSE(icon.IsTransparentAt(16, 16));
    // Each suit's top and bottom row counts differ (heart 12 and 2), so an image read upside down
    // gives the wrong pair.
    EXPECT_EQ(OpaqueInRow(icon, 0), c.TopRowOpaque);
    EXPECT_EQ(OpaqueInRow(icon, 31), c.BottomRowOpaque);
    // Black throughout, but for a few dark edge pixels.
    int notBlack = 0;
    // Only opaque pixels are checked: red stays at most 0x50, and at most 8 pixels may be anything
    // but pure black.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        if (icon.IsTransparentAt(x, y)) continue;
        const TColor color = icon.Image().GetPixel(x, y);
        notBlack += color != clBlack;
        EXPECT_LE(GetRValue(color), 0x50) << x << "," << y;
      }
    EXPECT_LE(notBlack, 8);
    // One exact pixel per suit pins the colour channels to their places, beyond the darkness bound
    // above.
    EXPECT_EQ(icon.Image().GetPixel(c.Edge.X, c.Edge.Y), c.EdgeColor);

    // Saving writes back the file it came from.
    TMemoryStream saved;
    icon.SaveToStream(saved);
    // The saved bytes must equal the loaded file byte for byte, not merely decode to the same
    // picture.
    EXPECT_EQ(saved.Bytes(), bytes);
  }
}

// The heart at scale 2 on a white 24-bit target. Target (31,62) maps to source (15,31) and (29,62)
// to (14,31). So of the bottom row's two opaque pixels, 15 is one and 14 is not. The white corners
// show that transparent pixels leave the target as it was.
TEST(Icon, DrawsOnlyItsOpaquePixelsScaled) {
  const std::vector<std::uint8_t> bytes = EditionIcon("heart");
  TIcon icon;
  icon.LoadFromMemory(bytes.data(), bytes.size());
  TBitmap target(64, 64, pf24bit);
  target.Canvas()->StretchDraw(Rect(0, 0, 64, 64), &icon);
  EXPECT_EQ(target.GetPixel(0, 0), clWhite);
  EXPECT_EQ(target.GetPixel(63, 63), clWhite);
  EXPECT_EQ(target.GetPixel(32, 32), clBlack);
  EXPECT_EQ(target.GetPixel(31, 62), clBlack);  // the point at the bottom, two pixels wide
  EXPECT_EQ(target.GetPixel(29, 62), clWhite);
}

// Writes v little-endian at offset `at`; for example 0x12345678 puts 78 56 34 12 there. at()
// throws std::out_of_range past the end of the buffer.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

// Each case damages one field of a copy of the spade icon. The load must throw EInvalidGraphic,
// and the icon must still hold the earlier good load: its width is still 32 and saving gives back
// the good bytes.
TEST(Icon, RefusesMalformedFilesAndKeepsWhatItHeld) {
  const std::vector<std::uint8_t> good = EditionIcon("spade");
  // The directory is 6 bytes, the entry 16 (its size at 14, offset at 18), the image
  // header 40 from 22 (width 26, height 30, depth 36, compression 38, colours used 54).
  const struct {
    const char* Name;
    // Break changes the copy in place. The height cases follow the icon format, whose header
    // height counts image and mask rows together, so 2 * 257 means 257 rows.
    std::function<void(std::vector<std::uint8_t>&)> Break;
  } cases[] = {
      {"empty", [](auto& b) { b.clear(); }},
      {"directory only", [](auto& b) { b.resize(10); }},
      {"cursor file", [](auto& b) { b[2] = 2; }},
      {"no images", [](auto& b) { b[4] = 0; }},
      {"image past the end", [](auto& b) { Put32(b, 18, static_cast<std::uint32_t>(b.size())); }},
      {"image longer than the file", [](auto& b) { Put32(b, 14, 0xFFFFFFF0u); }},
      {"offset wraps", [](auto& b) { Put32(b, 18, 0xFFFFFFFFu); }},
      {"PNG image", [](auto& b) { b[22] = 0x89, b[23] = 'P', b[24] = 'N', b[25] = 'G'; }},
      {"core header", [](auto& b) { Put32(b, 22, 12); }},
      {"zero width", [](auto& b) { Put32(b, 26, 0); }},
      {"too wide", [](auto& b) { Put32(b, 26, 257); }},
      {"negative height", [](auto& b) { Put32(b, 30, static_cast<std::uint32_t>(-64)); }},
      {"odd height", [](auto& b) { Put32(b, 30, 63); }},
      {"too high", [](auto& b) { Put32(b, 30, 2 * 257); }},
      {"run-length coded", [](auto& b) { Put32(b, 38, 2); }},
      {"three bits", [](auto& b) { b[36] = 3; }},
      {"colour table too long", [](auto& b) { Put32(b, 54, 17); }},
      {"mask cut short", [](auto& b) { b.pop_back(); }},
      {"entry claims less than the mask", [](auto& b) { Put32(b, 14, 744 - 4); }},
      {"more rows than data", [](auto& b) { Put32(b, 30, 2 * 64); }},
  };
  TIcon icon;
  // A good load first, so each refused load can be checked against what the icon held.
  icon.LoadFromMemory(good.data(), good.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from a fresh copy, so one damage never carries into the next case.
    std::vector<std::uint8_t> bad = good;
    c.Break(bad);
    EXPECT_THROW(icon.LoadFromMemory(bad.data(), bad.size()), EInvalidGraphic);
    EXPECT_EQ(icon.Width(), 32);
    TMemoryStream saved;
    icon.SaveToStream(saved);
    EXPECT_EQ(saved.Bytes(), good);
  }
}

}  // namespace
