#pragma once
// One opened font file face (FreeType), shared by every size drawn with it, and the binary
// glyph shapes it rasterises.
#include <string>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace pipsnip::detail {

// A horizontal run of ink pixels [x0, x1) on row y, relative to the pen position on the
// baseline (y grows downwards).
struct GlyphRun {
  int y;
  int x0;
  int x1;
};

struct Glyph {
  int advance = 0;
  bool missing = false;  // the face has no glyph for the code point (this is its .notdef)
  std::vector<GlyphRun> runs;
};

// Line metrics in pixels for one size. Positions below the baseline are positive.
struct FaceMetrics {
  int ascent = 0;
  int descent = 0;
  int underlinePosition = 0;   // top row of the underline
  int underlineThickness = 1;
  int strikeOutPosition = 0;   // top row of the strike-out line (negative: above the baseline)
  int strikeOutThickness = 1;
  int LineHeight() const { return ascent + descent; }
};

class FontFace {
 public:
  // Raises EOutOfResources when the file cannot be opened as a font.
  FontFace(FT_LibraryRec_* library, const std::string& file, int index, std::string family);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& Family() const { return family_; }
  bool IsBold() const;
  bool IsItalic() const;
  // Pixels per em for a font height: negative is the character height, positive the cell
  // height (ascent plus descent), zero the default 8-point size.
  int PixelsPerEm(int height) const;
  FaceMetrics Metrics(int pixelsPerEm) const;
  // A binary (not anti-aliased) glyph; bold and italic may be synthesised.
  Glyph Render(char32_t codePoint, int pixelsPerEm, bool embolden, bool oblique);

 private:
  int UnitsPerEm() const;
  void SelectSize(int pixelsPerEm);

  FT_FaceRec_* face_ = nullptr;
  std::string family_;
  int selectedSize_ = 0;
  int ascender_ = 0;  // font units
  int descender_ = 0;
};

}  // namespace pipsnip::detail
