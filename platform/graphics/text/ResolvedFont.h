#pragma once
// A font description bound to its installed face and size: the glyphs and line metrics a
// canvas draws a TFont with. Characters the face lacks are taken from a face that has them.
#include <unordered_map>

#include "platform/graphics/text/FontResolver.h"
#include "platform/graphics/text/GlyphCache.h"

namespace pipsnip::detail {

class FontLibrary;

class ResolvedFont {
 public:
  ResolvedFont(FontLibrary& library, FaceRequest request, GlyphCache& primary);

  const FaceMetrics& Metrics() const { return primary_.Metrics(); }
  // The family of the face found for the font's own name.
  const std::string& FamilyName() const { return primary_.Face().Family(); }
  // The glyph cache that draws a code point: the font's face, or a fallback face.
  GlyphCache& CacheFor(char32_t codePoint);
  const Glyph& GlyphFor(char32_t codePoint) { return CacheFor(codePoint).Get(codePoint); }

 private:
  FontLibrary& library_;
  FaceRequest request_;
  GlyphCache& primary_;
  std::unordered_map<char32_t, GlyphCache*> fallbacks_;
};

}  // namespace pipsnip::detail
