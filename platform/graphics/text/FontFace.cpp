#include "platform/graphics/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/base/Exceptions.h"

namespace pipsnip::detail {
namespace {

int Scale(long fontUnits, int pixelsPerEm, int unitsPerEm) {
  return static_cast<int>(std::lround(static_cast<double>(fontUnits) * pixelsPerEm / unitsPerEm));
}

// Appends the ink runs of one row of a rendered bitmap.
template <class IsInk>
void AppendRowRuns(int width, int y, int left, IsInk isInk, std::vector<GlyphRun>& runs) {
  int x = 0;
  while (x < width) {
    while (x < width && !isInk(x)) ++x;
    int start = x;
    while (x < width && isInk(x)) ++x;
    if (x > start) runs.push_back({y, left + start, left + x});
  }
}

// Synthetic bold as the classic rasteriser does it: every stroke one pixel wider to the
// right, and the advance one pixel longer. Runs of a row are in order, so widened runs
// that now touch are merged in one pass.
void Overstrike(Glyph& glyph) {
  std::vector<GlyphRun> merged;
  merged.reserve(glyph.runs.size());
  for (GlyphRun run : glyph.runs) {
    ++run.x1;
    if (!merged.empty() && merged.back().y == run.y && run.x0 <= merged.back().x1) {
      merged.back().x1 = std::max(merged.back().x1, run.x1);
    } else {
      merged.push_back(run);
    }
  }
  glyph.runs = std::move(merged);
  ++glyph.advance;
}

}  // namespace

FontFace::FontFace(FT_LibraryRec_* library, const std::string& file, int index, std::string family)
    : family_(std::move(family)) {
  if (FT_New_Face(library, file.c_str(), index, &face_) != 0) {
    face_ = nullptr;
    throw EOutOfResources("cannot open the font file " + file);
  }
  // Cells are the horizontal header's ascender plus descender (for the IPA faces one em, as
  // for the faces their names stand in for); the OS/2 win metrics when the header has none.
  ascender_ = face_->ascender;
  descender_ = -face_->descender;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
  if (ascender_ + descender_ <= 0 && os2 != nullptr) {
    ascender_ = os2->usWinAscent;
    descender_ = os2->usWinDescent;
  }
  if (ascender_ + descender_ <= 0) {
    ascender_ = face_->units_per_EM;
    descender_ = 0;
  }
}

FontFace::~FontFace() {
  if (face_ != nullptr) FT_Done_Face(face_);
}

int FontFace::PixelsPerEm(int height) const {
  if (height == 0) height = -11;  // 8 points at 96 pixels per inch
  if (height < 0) return -height;
  return std::max(1, Scale(static_cast<long>(height) * UnitsPerEm(), 1, ascender_ + descender_));
}

FaceMetrics FontFace::Metrics(int pixelsPerEm) const {
  int units = UnitsPerEm();
  FaceMetrics m;
  // Round the cell as a whole, so that a one-em cell is exactly the pixel size.
  int cell = std::max(1, Scale(ascender_ + descender_, pixelsPerEm, units));
  m.ascent = std::min(cell, Scale(ascender_, pixelsPerEm, units));
  m.descent = cell - m.ascent;

  int thickness = std::max(1, Scale(face_->underline_thickness, pixelsPerEm, units));
  m.underlineThickness = thickness;
  // Keep the underline inside the cell, at least one row under the baseline.
  m.underlinePosition = std::max(1, Scale(-face_->underline_position, pixelsPerEm, units) - thickness / 2);
  m.underlinePosition = std::max(0, std::min(m.underlinePosition, m.descent - thickness));

  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
  if (os2 != nullptr && os2->yStrikeoutSize > 0) {
    m.strikeOutThickness = std::max(1, Scale(os2->yStrikeoutSize, pixelsPerEm, units));
    m.strikeOutPosition = -Scale(os2->yStrikeoutPosition, pixelsPerEm, units);
  } else {
    m.strikeOutThickness = thickness;
    m.strikeOutPosition = -(m.ascent * 3 / 10 + thickness);
  }
  return m;
}

int FontFace::UnitsPerEm() const {
  return face_->units_per_EM > 0 ? face_->units_per_EM : ascender_ + descender_;
}

bool FontFace::IsBold() const { return (face_->style_flags & FT_STYLE_FLAG_BOLD) != 0; }

bool FontFace::IsItalic() const { return (face_->style_flags & FT_STYLE_FLAG_ITALIC) != 0; }

void FontFace::SelectSize(int pixelsPerEm) {
  if (selectedSize_ == pixelsPerEm) return;
  if (FT_Set_Pixel_Sizes(face_, 0, pixelsPerEm) != 0 && face_->num_fixed_sizes > 0) {
    // A bitmap-only face: take the strike nearest to the size asked for.
    int best = 0;
    for (int i = 1; i < face_->num_fixed_sizes; ++i) {
      if (std::abs(face_->available_sizes[i].height - pixelsPerEm) <
          std::abs(face_->available_sizes[best].height - pixelsPerEm)) {
        best = i;
      }
    }
    FT_Select_Size(face_, best);
  }
  selectedSize_ = pixelsPerEm;
}

Glyph FontFace::Render(char32_t codePoint, int pixelsPerEm, bool embolden, bool oblique) {
  SelectSize(pixelsPerEm);
  Glyph glyph;
  FT_UInt index = FT_Get_Char_Index(face_, codePoint);
  glyph.missing = index == 0;
  if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return glyph;
  FT_GlyphSlot slot = face_->glyph;
  if (oblique) FT_GlyphSlot_Oblique(slot);
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
    return glyph;
  }
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);

  const FT_Bitmap& bitmap = slot->bitmap;
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const unsigned char* line = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
    int y = static_cast<int>(row) - slot->bitmap_top;
    int width = static_cast<int>(bitmap.width);
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
      AppendRowRuns(width, y, slot->bitmap_left,
                    [line](int x) { return (line[x >> 3] & (0x80 >> (x & 7))) != 0; }, glyph.runs);
    } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      AppendRowRuns(width, y, slot->bitmap_left, [line](int x) { return line[x] >= 128; }, glyph.runs);
    }
  }
  if (embolden) Overstrike(glyph);
  return glyph;
}

}  // namespace pipsnip::detail
