/*
 * Rasterises glyphs of one face at one size through FontFace::Render on first request and keeps
 * them. Each code point is rendered at most once per cache. The face metrics are read once, at
 * construction.
 */
#include "platform/graphics/text/GlyphCache.h"

namespace pipsnip::detail {

GlyphCache::GlyphCache(FontFace& face, int pixelsPerEm, bool embolden, bool oblique)
    : face_(face),
      pixelsPerEm_(pixelsPerEm),
      embolden_(embolden),
      oblique_(oblique),
      metrics_(face.Metrics(pixelsPerEm)) {}

const Glyph& GlyphCache::Get(char32_t codePoint) {
  // Code points below 256 go to the fixed array, all others to the hash map. Both keep each Glyph
  // at a fixed address, so returned references stay valid as more glyphs are added.
  if (codePoint < latin_.size()) {
    auto& slot = latin_[codePoint];
    if (!slot) {
      slot = std::make_unique<Glyph>(face_.Render(codePoint, pixelsPerEm_, embolden_, oblique_));
      ++rendered_;
    }
    return *slot;
  }
  auto it = others_.find(codePoint);
  if (it == others_.end()) {
    it = others_.emplace(codePoint, face_.Render(codePoint, pixelsPerEm_, embolden_, oblique_)).first;
    ++rendered_;
  }
  return it->second;
}

}  // namespace pipsnip::detail
