#pragma once
// Shine buttons under test: a subclass that counts repaint requests and reaches the protected
// handlers, glyphs drawn from rows of colours, and painting into a plain bitmap.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "controls/ShineSpeedButton.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceContext.h"
#include "tests/unit/ui/UiFixture.h"

class TProbeShine : public TShineSpeedButton {
 public:
  using TShineSpeedButton::TShineSpeedButton;
  using TShineSpeedButton::MouseEnter;
  using TShineSpeedButton::MouseLeave;

  void Invalidate() override {
    ++Invalidations;
    TShineSpeedButton::Invalidate();
  }

  // Brings the button into a look the way its own handlers do.
  void ShowLook(TShineDrawState look) {
    if (look == sdDisabled) {
      SetEnabled(false);
      return;
    }
    if (look == sdDown || look == sdActiveDown) {
      if (GroupIndex() == 0) SetGroupIndex(99);
      SetDown(true);
    }
    if (look == sdActiveUp || look == sdActiveDown) MouseEnter({}, 0, 0);
    ASSERT_EQ(DrawState(), look);
  }

  // The button painted alone into a bitmap of its size filled with `under` first.
  std::unique_ptr<TBitmap> PaintAlone(TColor under = clBlack) {
    auto out = std::make_unique<TBitmap>(Width(), Height());
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x) out->SetPixel(x, y, under);
    TDeviceContext dc(out.get());
    Perform(WM_PAINT, DCParam(&dc), 0);
    return out;
  }

  int Invalidations = 0;
};

// A 32-bit bitmap from rows of plain colours, top row first.
inline std::unique_ptr<TBitmap> GlyphOf(std::initializer_list<std::vector<TColor>> rows) {
  const int h = static_cast<int>(rows.size());
  const int w = static_cast<int>(rows.begin()->size());
  auto b = std::make_unique<TBitmap>(w, h, pf32bit);
  int y = 0;
  for (const auto& row : rows) {
    for (int x = 0; x < w; ++x) b->SetPixel(x, y, row[static_cast<std::size_t>(x)]);
    ++y;
  }
  return b;
}

// A w x h glyph of one background colour with some pixels set.
inline std::unique_ptr<TBitmap> GlyphWith(int w, int h, TColor background,
                                          std::initializer_list<std::pair<TPoint, TColor>> pixels) {
  auto b = std::make_unique<TBitmap>(w, h, pf32bit);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->SetPixel(x, y, background);
  for (const auto& [p, c] : pixels) b->SetPixel(p.X, p.Y, c);
  return b;
}

class ShineTest : public UiTest {
 protected:
  std::unique_ptr<TProbeShine> FButton = std::make_unique<TProbeShine>(nullptr);
};
