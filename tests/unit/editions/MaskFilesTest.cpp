/*
 * Checks each edition's mask.bmp, a 600 x 600 4-bit BMP where palette index 6, magenta, marks
 * outside the shape, index 7 is black and indices 0 to 5 are greys. Mask decodes the pixel indices
 * once, top row first. MaskFile keeps one Mask per suit in a static cache, so every test of that
 * suit shares it. The tests compare the fixed header and palette, the runs of every twentieth row
 * against a table within two pixels, and the spans of the outer columns. They also check mirror
 * symmetry near run edges, that greys sit only on the outline, and the total count of shape
 * pixels.
 */
#include "tests/unit/editions/EditionFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace editions_test;

namespace {

constexpr int kSide = 600;
constexpr uint8_t kMagenta = 6;
constexpr uint8_t kBlack = 7;

using Runs = std::vector<std::pair<int, int>>;

struct MaskSpec {
  std::string suit;
  std::array<uint32_t, 6> greys;
  // Largest distance that a pixel differing from its mirror may lie from the nearest edge of its
  // row's runs.
  int symmetryTolerance;
  // Expected number of non-magenta pixels, checked within one percent.
  int pixelCount;
  std::pair<int, int> column0;    // rows where column 0 belongs to the shape
  std::pair<int, int> column599;
  std::map<int, Runs> rows;       // every twentieth row and row 599
};

const MaskSpec kHeart{
    "heart", {0x1B1B1B, 0x929292, 0xEEEEEE, 0xC1C1C1, 0x6A6A6A, 0x424242}, 1, 243375, {127, 163}, {124, 165},
    {{0, {{137, 175}, {424, 462}}}, {20, {{69, 237}, {361, 531}}}, {40, {{42, 263}, {336, 557}}},
     {60, {{25, 279}, {320, 574}}}, {80, {{13, 292}, {307, 586}}}, {100, {{5, 594}}}, {120, {{1, 598}}},
     {140, {{0, 599}}}, {160, {{0, 599}}}, {180, {{2, 597}}}, {200, {{6, 593}}}, {220, {{11, 588}}},
     {240, {{18, 581}}}, {260, {{26, 573}}}, {280, {{35, 564}}}, {300, {{46, 554}}}, {320, {{57, 542}}},
     {340, {{70, 529}}}, {360, {{82, 516}}}, {380, {{97, 502}}}, {400, {{112, 486}}}, {420, {{128, 471}}},
     {440, {{145, 453}}}, {460, {{163, 435}}}, {480, {{181, 417}}}, {500, {{201, 398}}}, {520, {{221, 378}}},
     {540, {{240, 359}}}, {560, {{260, 339}}}, {580, {{280, 319}}}, {599, {{298, 300}}}}};

const MaskSpec kClover{
    "clover", {0xD4D4D4, 0x8B8B8B, 0xF4F4F4, 0xB5B5B5, 0x626262, 0x353535}, 6, 193336, {355, 388}, {353, 390},
    {{0, {{288, 306}}}, {20, {{221, 377}}}, {40, {{197, 402}}}, {60, {{181, 417}}}, {80, {{172, 427}}},
     {100, {{166, 432}}}, {120, {{164, 435}}}, {140, {{164, 435}}}, {160, {{167, 432}}}, {180, {{173, 425}}},
     {200, {{183, 414}}}, {220, {{199, 399}}}, {240, {{97, 165}, {220, 377}, {435, 503}}},
     {260, {{51, 214}, {239, 360}, {385, 548}}}, {280, {{30, 569}}}, {300, {{16, 582}}}, {320, {{7, 591}}},
     {340, {{2, 597}}}, {360, {{0, 599}}}, {380, {{0, 599}}}, {400, {{2, 267}, {282, 317}, {329, 597}}},
     {420, {{8, 258}, {280, 319}, {340, 591}}}, {440, {{19, 245}, {278, 321}, {354, 580}}},
     {460, {{35, 226}, {276, 323}, {373, 564}}}, {480, {{61, 199}, {274, 325}, {400, 538}}},
     {500, {{272, 327}}}, {520, {{269, 330}}}, {540, {{266, 333}}}, {560, {{262, 338}}}, {580, {{257, 342}}},
     {599, {{253, 346}}}}};

const MaskSpec kSpade{
    "spade", {0xF5F5F5, 0x1C1C1C, 0xABABAB, 0x808080, 0x505050, 0xD0D0D0}, 6, 199656, {375, 404}, {373, 404},
    {{0, {{298, 300}}}, {20, {{280, 320}}}, {40, {{260, 339}}}, {60, {{242, 358}}}, {80, {{223, 378}}},
     {100, {{204, 398}}}, {120, {{185, 417}}}, {140, {{166, 437}}}, {160, {{147, 456}}}, {180, {{130, 475}}},
     {200, {{112, 493}}}, {220, {{94, 510}}}, {240, {{78, 527}}}, {260, {{62, 542}}}, {280, {{48, 556}}},
     {300, {{34, 569}}}, {320, {{22, 580}}}, {340, {{12, 589}}}, {360, {{4, 596}}}, {380, {{0, 599}}},
     {400, {{0, 599}}}, {420, {{3, 265}, {274, 324}, {334, 596}}}, {440, {{11, 249}, {272, 327}, {347, 588}}},
     {460, {{25, 230}, {269, 329}, {368, 574}}}, {480, {{48, 204}, {267, 332}, {394, 551}}},
     {500, {{264, 335}}}, {520, {{260, 338}}}, {540, {{256, 342}}}, {560, {{251, 346}}}, {580, {{245, 352}}},
     {599, {{240, 359}}}}};

void PrintTo(const MaskSpec& mask, std::ostream* out) { *out << mask.suit; }

// The palette indices of a 600 x 600 4-bit BMP, top row first.
class Mask {
public:
  explicit Mask(std::vector<uint8_t> bytes) : FBytes(std::move(bytes)) {
    // The file must be exactly 86 bytes of headers and 8-entry palette (14 + 40 + 8 × 4) plus 600
    // rows of 300 bytes; any other length leaves FIndices empty, so Loaded() is false and no read
    // below goes past the bytes.
    if (FBytes.size() != 180086) return;
    FIndices.resize(kSide * kSide);
    for (int stored = 0; stored < kSide; ++stored) {
      const int row = kSide - 1 - stored;
      for (int column = 0; column < kSide; ++column) {
        // 600 pixels at 4 bits make 300 bytes, already a multiple of 4, so rows carry no padding;
        // stored rows run bottom first.
        const uint8_t b = FBytes[86 + stored * 300 + column / 2];
        // Even columns take the high nibble and odd columns the low one.
        FIndices[row * kSide + column] = column % 2 == 0 ? b >> 4 : b & 0x0F;
      }
    }
  }
  const std::vector<uint8_t>& Bytes() const { return FBytes; }
  bool Loaded() const { return !FIndices.empty(); }
  uint8_t At(int column, int row) const { return FIndices[row * kSide + column]; }
  // A pixel belongs to the shape unless it is magenta, so black and greys both count.
  bool Shape(int column, int row) const { return At(column, row) != kMagenta; }

  // Collects inclusive column ranges of shape pixels, left to right: shape at columns 3, 4, 5 and
  // 8 gives {3, 5} and {8, 8}; a row with no shape gives no runs.
  Runs RowRuns(int row) const {
    Runs runs;
    for (int c = 0; c < kSide; ++c) {
      if (!Shape(c, row)) continue;
      if (runs.empty() || runs.back().second != c - 1) runs.push_back({c, c});
      else runs.back().second = c;
    }
    return runs;
  }

  // First and last row where the column belongs to the shape, and whether those rows are contiguous.
  std::pair<int, int> ColumnSpan(int column, bool& contiguous) const {
    int first = -1, last = -1, count = 0;
    for (int r = 0; r < kSide; ++r) {
      if (!Shape(column, r)) continue;
      if (first < 0) first = r;
      last = r;
      ++count;
    }
    // For a column with no shape pixel, first and last stay -1 and count stays 0, so contiguous is
    // false (0 against 1).
    contiguous = count == last - first + 1;
    return {first, last};
  }

private:
  std::vector<uint8_t> FBytes;
  std::vector<uint8_t> FIndices;
};

std::string Describe(const Runs& runs) {
  std::ostringstream out;
  for (const auto& [a, b] : runs) out << a << "-" << b << " ";
  return out.str();
}

class MaskFile : public testing::TestWithParam<MaskSpec> {
protected:
  static const Mask& Load(const std::string& suit) {
    // The map outlives each test, so a suit's file is read and decoded once; a rejected file is
    // cached too, and std::map keeps the returned reference valid as other suits are added.
    static std::map<std::string, Mask> cache;
    auto it = cache.find(suit);
    if (it == cache.end()) it = cache.emplace(suit, Mask(ReadBytes(EditionPath(suit, "mask.bmp")))).first;
    return it->second;
  }
  void SetUp() override {
    mask = &Load(GetParam().suit);
    // ASSERT in SetUp stops the test before any test body uses an unloaded mask.
    ASSERT_TRUE(mask->Loaded()) << GetParam().suit << "/mask.bmp is missing or not 180086 bytes";
  }
  const Mask* mask = nullptr;
};

TEST_P(MaskFile, HasTheFixedFileLayoutAndPalette) {
  const std::vector<uint8_t>& b = mask->Bytes();
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  const std::pair<size_t, uint32_t> fields[] = {
      {2, 180086}, {6, 0}, {10, 86}, {14, 40}, {18, 600}, {22, 600}, {30, 0},
      {34, 180000}, {38, 2834}, {42, 2834}, {46, 8}, {50, 8}};
  for (const auto& [offset, value] : fields) EXPECT_EQ(U32(b, offset), value) << "field at " << offset;
  EXPECT_EQ(U16(b, 26), 1u);
  EXPECT_EQ(U16(b, 28), 4u);
  // Palette entries start at 54, after both headers, and the six greys come first.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(PaletteRgb(b, 54, i), GetParam().greys[i]) << "grey " << i;
  EXPECT_EQ(PaletteRgb(b, 54, kMagenta), 0xFF00FFu);
  EXPECT_EQ(PaletteRgb(b, 54, kBlack), 0x000000u);
  // The fourth byte of every entry is reserved and must be 0.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b[54 + 4 * i + 3], 0) << "palette entry " << i;
}

TEST_P(MaskFile, MatchesTheRowTableWithinTwoPixels) {
  for (const auto& [row, want] : GetParam().rows) {
    const Runs got = mask->RowRuns(row);
    // The run counts must match before the edges are compared pairwise, each within two columns.
    bool close = got.size() == want.size();
    for (size_t i = 0; close && i < got.size(); ++i)
      close = std::abs(got[i].first - want[i].first) <= 2 && std::abs(got[i].second - want[i].second) <= 2;
    EXPECT_TRUE(close) << "row " << row << ": want " << Describe(want) << "got " << Describe(got);
  }
}

TEST_P(MaskFile, TouchesTheSidesWhereStatedAndHasMagentaCorners) {
  // Column 0 and column 599 must each hold one unbroken span whose ends lie within two rows of the
  // spec.
  for (const auto& [column, want] : {std::pair{0, GetParam().column0}, std::pair{599, GetParam().column599}}) {
    bool contiguous = false;
    const auto [first, last] = mask->ColumnSpan(column, contiguous);
    EXPECT_TRUE(contiguous) << "column " << column;
    EXPECT_NEAR(first, want.first, 2) << "column " << column;
    EXPECT_NEAR(last, want.second, 2) << "column " << column;
  }
  for (const auto& [c, r] : {std::pair{0, 0}, {599, 0}, {0, 599}, {599, 599}})
    EXPECT_EQ(mask->At(c, r), kMagenta) << "corner " << c << "," << r;
}

TEST_P(MaskFile, IsMirrorSymmetricWithinTolerance) {
  // A pixel may differ from its mirror image only near an edge of its own row's runs.
  const int tolerance = GetParam().symmetryTolerance;
  for (int r = 0; r < kSide; ++r) {
    const Runs runs = mask->RowRuns(r);
    for (int c = 0; c < kSide; ++c) {
      // Column c mirrors column 599 - c; where both agree there is nothing to check.
      if (mask->Shape(c, r) == mask->Shape(kSide - 1 - c, r)) continue;
      int nearest = kSide;
      // Distance from c to the nearest start or end of any run in this row: for the single run
      // {100, 499}, column 101 is 1 away.
      for (const auto& [a, b] : runs) nearest = std::min({nearest, std::abs(c - a), std::abs(c - b)});
      // ASSERT stops at the first failing pixel rather than reporting every pixel of a bad row.
      ASSERT_LE(nearest, tolerance) << "row " << r << " column " << c;
    }
  }
}

TEST_P(MaskFile, CoversThePixelCountWithinOnePercentWithGreysOnlyOnTheOutline) {
  int count = 0;
  for (int r = 0; r < kSide; ++r) {
    for (int c = 0; c < kSide; ++c) {
      const uint8_t index = mask->At(c, r);
      // Indices above 7 would point past the 8 palette entries.
      ASSERT_LE(index, kBlack) << "column " << c << " row " << r;
      if (index == kMagenta) continue;
      ++count;
      // Black may lie anywhere in the shape; only the greys must touch the outside.
      if (index == kBlack) continue;
      // Beyond the square counts as outside: the shape is cut flat where it reaches an edge.
      bool besideOutside = false;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          const int nc = c + dc, nr = r + dr;
          // All 8 neighbours are checked, and any magenta neighbour or any neighbour beyond the
          // square marks the grey as outline.
          if (nc < 0 || nr < 0 || nc >= kSide || nr >= kSide || !mask->Shape(nc, nr)) besideOutside = true;
        }
      ASSERT_TRUE(besideOutside) << "grey inside the shape at column " << c << " row " << r;
    }
  }
  // Integer division sets the allowance: 243375 / 100 gives 2433 pixels for heart.
  EXPECT_NEAR(count, GetParam().pixelCount, GetParam().pixelCount / 100);
}

INSTANTIATE_TEST_SUITE_P(Editions, MaskFile, testing::Values(kHeart, kClover, kSpade),
                         [](const testing::TestParamInfo<MaskSpec>& info) { return info.param.suit; });

} // namespace
