/*
 * Checks that CreateStateGlyph builds, from the button's glyph, a new bitmap whose pixels depend
 * on the shown look and on the active or disabled image setting, while the glyph itself stays
 * untouched. Each table case names a look, an optional setup of the probe button, an input glyph
 * and the expected pixels as colour grids. FromRows and ToRows convert between grids and 32-bit
 * bitmaps, so a whole image compares with one EXPECT_EQ. Every result must also be transparent and
 * a DDB, and monochrome exactly in the disabled look with diDefault. With no glyph there is no
 * state glyph.
 */
#include <functional>
#include <string>
#include <vector>

#include "tests/unit/controls/ShineFixture.h"

namespace {

constexpr TColor K = clFuchsia;  // the key: every glyph below has it at the bottom left
constexpr TColor S = clYellow;   // the default shine colour
constexpr TColor R = clRed;
constexpr TColor W = clWhite;
constexpr TColor B = clBlack;
constexpr TColor Grey200 = RGB(200, 200, 200);

using Rows = std::vector<std::vector<TColor>>;

// Builds a 32-bit bitmap sized from the grid, grid row y becoming pixel row y; the grid must hold
// at least one row, and every row must be as wide as the first.
std::unique_ptr<TBitmap> FromRows(const Rows& rows) {
  const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  auto b = std::make_unique<TBitmap>(w, h, pf32bit);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->SetPixel(x, y, rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
  return b;
}

// Reads back every pixel, top row first, so the result compares directly with a Case's expected
// grid.
Rows ToRows(const TBitmap& b) {
  Rows rows(static_cast<std::size_t>(b.Height()));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) rows[static_cast<std::size_t>(y)].push_back(b.GetPixel(x, y));
  return rows;
}

Rows Filled(int w, int h, TColor c) { return Rows(static_cast<std::size_t>(h), std::vector<TColor>(static_cast<std::size_t>(w), c)); }

// Takes the grid by value, so the caller's grid is unchanged; each point's X picks the column and
// Y the row, as in dot5 below: a 5 x 5 key grid with red only at column 2, row 2.
Rows With(Rows rows, std::initializer_list<std::pair<TPoint, TColor>> pixels) {
  for (const auto& [p, c] : pixels) rows[static_cast<std::size_t>(p.Y)][static_cast<std::size_t>(p.X)] = c;
  return rows;
}

// One table row: the look to show, a setup run on a fresh button before its glyph is set, the
// input glyph, the expected result grid and the expected transparent colour, which in every row
// equals the expected grid's bottom-left pixel.
struct Case {
  const char* name;
  TShineDrawState look;
  std::function<void(TProbeShine&)> setup;
  Rows glyph;
  Rows expected;
  TColor transparent;
};

TEST_F(ShineTest, StateGlyphEffects) {
  const Rows dot5 = With(Filled(5, 5, K), {{{2, 2}, R}});
  const Case cases[] = {
      {"up look: plain copy", sdUp, {}, {{R, W}, {K, R}}, {{R, W}, {K, R}}, K},
      {"down look: plain copy", sdDown, [](auto& b) { b.SetActiveImage(aiXorLight); }, {{R, W}, {K, R}}, {{R, W}, {K, R}}, K},
      {"aiNormal", sdActiveUp, [](auto& b) { b.SetActiveImage(aiNormal); }, {{R, W}, {K, R}}, {{R, W}, {K, R}}, K},
      {"aiHalfLight on pure blue", sdActiveUp, [](auto& b) { b.SetActiveImage(aiHalfLight); },
       {{clBlue, K}, {K, K}}, {{RGB(127, 127, 127), K}, {K, K}}, K},
      {"aiAddLight on grey 200", sdActiveDown, [](auto& b) { b.SetActiveImage(aiAddLight); },
       {{Grey200, K}, {K, K}}, {{RGB(255, 255, 200), K}, {K, K}}, K},
      {"aiQuaterLight with black", sdActiveUp,
       [](auto& b) {
         b.SetActiveImage(aiQuaterLight);
         // With the shine colour black, the expected pixel, 50 per channel, is darker than the 200
         // grey input.
         b.SetShineColor(clBlack);
       },
       {{Grey200, K}, {K, K}}, {{RGB(50, 50, 50), K}, {K, K}}, K},
      {"aiXorLight on white", sdActiveUp, [](auto& b) { b.SetActiveImage(aiXorLight); }, {{W, K}, {K, K}},
       {{clBlue, K}, {K, K}}, K},
      {"diGrayscale", sdDisabled, [](auto& b) { b.SetDisabledImage(diGrayscale); }, {{RGB(10, 20, 31), K}, {K, K}},
       {{RGB(20, 20, 20), K}, {K, K}}, K},
      {"diAlphaHalfTrans toward the face", sdDisabled,
       [](auto& b) {
         b.SetDisabledImage(diAlphaHalfTrans);
         // The face colour is set to white, and half-transparent black is expected to land at mid
         // grey, 127 per channel.
         b.Colors()->SetColor(clWhite);
       },
       {{B, K}, {K, K}}, {{RGB(127, 127, 127), K}, {K, K}}, K},
      {"diAlphaQuaterTrans toward the face", sdDisabled,
       [](auto& b) {
         b.SetDisabledImage(diAlphaQuaterTrans);
         b.Colors()->SetColor(clWhite);
       },
       {{B, K}, {K, K}}, {{RGB(191, 191, 191), K}, {K, K}}, K},
      {"aiMaskLight 3x3", sdActiveUp, [](auto& b) { b.SetActiveImage(aiMaskLight); }, {{R, R, R}, {R, R, R}, {K, R, R}},
       {{R, S, R}, {S, R, S}, {K, S, R}}, K},
      {"aiMaskLight 4x3", sdActiveUp, [](auto& b) { b.SetActiveImage(aiMaskLight); },
       {{R, R, R, R}, {R, R, R, R}, {K, R, R, R}}, {{R, S, R, S}, {S, R, S, R}, {K, S, R, S}}, K},
      {"diMaskTrans", sdDisabled, [](auto& b) { b.SetDisabledImage(diMaskTrans); }, {{R, R, R}, {R, R, R}, {K, R, R}},
       {{R, K, R}, {K, R, K}, {K, K, R}}, K},
      {"aiFrameLight: a plus", sdActiveUp, {}, dot5,
       With(dot5, {{{2, 1}, S}, {{1, 2}, S}, {{3, 2}, S}, {{2, 3}, S}}), K},
      {"aiFrameLight2: a diamond", sdActiveUp, [](auto& b) { b.SetActiveImage(aiFrameLight2); }, dot5,
       With(dot5, {{{2, 0}, S}, {{1, 1}, S}, {{2, 1}, S}, {{3, 1}, S}, {{0, 2}, S}, {{1, 2}, S}, {{3, 2}, S},
                   {{4, 2}, S}, {{1, 3}, S}, {{2, 3}, S}, {{3, 3}, S}, {{2, 4}, S}}),
       K},
      {"outline reaching the key pixel", sdActiveUp, {}, {{K, K, K}, {K, K, K}, {K, R, K}},
       {{K, K, K}, {K, S, K}, {S, R, S}}, S},
      {"diDefault edge image", sdDisabled, {}, {{R, K, K, K}, {K, K, K, K}, {K, K, K, K}},
       {{W, B, B, B}, {B, B, B, B}, {B, B, B, B}}, clBlack},
      {"diDefault over a dot", sdDisabled, {}, {{K, K, K}, {K, R, K}, {K, K, K}}, {{W, W, B}, {W, W, B}, {B, B, B}},
       clBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new button per case keeps one case's image settings from reaching the next.
    TProbeShine b(nullptr);
    if (c.setup) c.setup(b);
    auto glyph = FromRows(c.glyph);
    // Every case sets the glyph after its setup and before ShowLook.
    b.SetGlyph(glyph.get());
    b.ShowLook(c.look);
    std::unique_ptr<TBitmap> state = b.CreateStateGlyph();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(ToRows(*state), c.expected);
    EXPECT_TRUE(state->Transparent());
    EXPECT_EQ(state->TransparentColor(), c.transparent);
    EXPECT_EQ(state->HandleType(), bmDDB);
    // Only the disabled look with diDefault yields a monochrome result; the two diDefault cases
    // also expect a black transparent colour and only black and white pixels.
    EXPECT_EQ(state->Monochrome(), c.look == sdDisabled && b.DisabledImage() == diDefault);
    // Only the copy changed.
    EXPECT_EQ(ToRows(*b.Glyph()), c.glyph);
  }
}

TEST_F(ShineTest, NoGlyphNoStateGlyph) {
  // Without a glyph, CreateStateGlyph returns null in the default look and in the disabled one.
  EXPECT_EQ(FButton->CreateStateGlyph(), nullptr);
  FButton->ShowLook(sdDisabled);
  EXPECT_EQ(FButton->CreateStateGlyph(), nullptr);
}

}  // namespace
