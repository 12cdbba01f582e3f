#pragma once
// The rasterised glyphs of one face at one size (and one kind of synthesised style).
// Glyphs are rendered on first use and kept for the life of the process.
#include <array>
#include <memory>
#include <unordered_map>

#include "platform/graphics/text/FontFace.h"

namespace pipsnip::detail {

class GlyphCache {
 public:
  GlyphCache(FontFace& face, int pixelsPerEm, bool embolden, bool oblique);

  FontFace& Face() const { return face_; }
  int PixelsPerEm() const { return pixelsPerEm_; }
  bool Emboldened() const { return embolden_; }
  const FaceMetrics& Metrics() const { return metrics_; }
  const Glyph& Get(char32_t codePoint);
  // How many glyphs have been rasterised so far.
  std::size_t RenderedCount() const { return rendered_; }

 private:
  FontFace& face_;
  int pixelsPerEm_;
  bool embolden_;
  bool oblique_;
  FaceMetrics metrics_;
  std::size_t rendered_ = 0;
  // Latin-1 glyphs are looked up directly; the rest by hash.
  std::array<std::unique_ptr<Glyph>, 256> latin_{};
  std::unordered_map<char32_t, Glyph> others_;
};

}  // namespace pipsnip::detail
