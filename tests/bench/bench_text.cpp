// Measuring and drawing a 20-character caption with DrawText, against FreeType used
// directly on the same face and size without a glyph cache (load, hint and render each
// glyph on every call, then copy its bits), which is what drawing costs without ours.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/text/DrawText.h"
#include "platform/graphics/text/FontLibrary.h"

namespace {

// The peers get kPlain, the caption without its ampersand, because they draw every byte as a
// glyph.
const std::string kCaption = "&Save picture as JPG";  // 20 characters
const std::string kPlain = "Save picture as JPG";
constexpr int kWidth = 200;
constexpr int kHeight = 30;

struct OurSetup {
  TBitmap bitmap{kWidth, kHeight, pf24bit};
  TCanvas* canvas = bitmap.Canvas();
  OurSetup() {
    canvas->Font()->SetName("DejaVu Sans");
    // The height of -13 matches the peer's FT_Set_Pixel_Sizes(face, 0, 13).
    canvas->Font()->SetHeight(-13);
    canvas->Font()->SetColor(clGreen);
    canvas->Brush()->SetStyle(bsClear);
  }
};

// The peer: one FreeType face opened once, at the same pixel size, rendering into a 24-bit
// buffer of the same size.
struct PeerSetup {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The buffer holds 3 bytes per pixel, so 200 * 30 * 3 = 18000 bytes, starting white. Each Draw
  // paints over it and it is never cleared.
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kWidth * kHeight * 3, 0xFF);
  PeerSetup() {
    auto location = pipsnip::detail::FontLibrary::Instance().Resolver().Match({"DejaVu Sans", false, false, false, ""});
    FT_Init_FreeType(&library);
    FT_New_Face(library, location.file.c_str(), location.index, &face);
    FT_Set_Pixel_Sizes(face, 0, 13);
  }
  ~PeerSetup() {
    FT_Done_Face(face);
    FT_Done_FreeType(library);
  }
  int Measure(const std::string& text) {
    int width = 0;
    for (unsigned char c : text) {
      // Measure loads each glyph without rendering it. The advance is in 26.6 fixed point, so +32
      // then >>6 rounds to whole pixels: 470 (about 7.34 px) gives 502 >> 6 = 7.
      FT_Load_Char(face, c, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO);
      width += static_cast<int>((face->glyph->advance.x + 32) >> 6);
    }
    return width;
  }
  void Draw(const std::string& text) {
    int pen = 0;
    const int baseline = static_cast<int>(face->size->metrics.ascender >> 6);
    for (unsigned char c : text) {
      FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
      const FT_GlyphSlot slot = face->glyph;
      const FT_Bitmap& bm = slot->bitmap;
      for (unsigned row = 0; row < bm.rows; ++row) {
        // bitmap_top is the height of the glyph's top row above the baseline. Rows falling outside
        // the 30-pixel buffer are skipped.
        int y = baseline - slot->bitmap_top + static_cast<int>(row);
        if (y < 0 || y >= kHeight) continue;
        for (unsigned col = 0; col < bm.width; ++col) {
          int x = pen + slot->bitmap_left + static_cast<int>(col);
          if (x < 0 || x >= kWidth) continue;
          // A mono bitmap holds one bit per pixel, most significant bit first, with pitch bytes
          // per row. Column 10 reads byte 1 with mask 0x80 >> 2 = 0x20.
          if (bm.buffer[row * bm.pitch + (col >> 3)] & (0x80 >> (col & 7))) {
            std::uint8_t* p = &pixels[(y * kWidth + x) * 3];
            // Only set bits are written, in green (0, 128, 0), the colour given to ours.
            p[0] = 0x00;
            p[1] = 0x80;
            p[2] = 0x00;
          }
        }
      }
      pen += static_cast<int>((slot->advance.x + 32) >> 6);
    }
  }
};

void BM_OursMeasureCaption(benchmark::State& state) {
  OurSetup s;
  for (auto _ : state) {
    // DT_CALCRECT only measures and writes the text's extent into r. r is reset on each pass so
    // every call starts from the same rectangle.
    TRect r{0, 0, 0, 0};
    DrawText(s.canvas->Handle(), kCaption, r, DT_CALCRECT);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_OursMeasureCaption);

void BM_PeerFreeTypeMeasureCaption(benchmark::State& state) {
  PeerSetup s;
  for (auto _ : state) benchmark::DoNotOptimize(s.Measure(kPlain));
}
BENCHMARK(BM_PeerFreeTypeMeasureCaption);

void BM_OursDrawCaption(benchmark::State& state) {
  OurSetup s;
  for (auto _ : state) {
    // The text is centred in the whole 200x30 bitmap.
    TRect r{0, 0, kWidth, kHeight};
    DrawText(s.canvas->Handle(), kCaption, r, DT_CENTER | DT_VCENTER);
    // ClobberMemory keeps the pixel writes from being optimised away as unread.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OursDrawCaption);

void BM_PeerFreeTypeDrawCaption(benchmark::State& state) {
  PeerSetup s;
  for (auto _ : state) {
    s.Draw(kPlain);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PeerFreeTypeDrawCaption);

}  // namespace

BENCHMARK_MAIN();
