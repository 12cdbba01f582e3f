/*
 * Chooses the glyph cache that draws a code point: the primary face, or a fallback face opened
 * through the library, remembered per code point.
 */
#include "platform/graphics/text/ResolvedFont.h"

#include "platform/graphics/text/FontLibrary.h"

namespace pipsnip::detail {

ResolvedFont::ResolvedFont(FontLibrary& library, FaceRequest request, GlyphCache& primary)
    : library_(library), request_(std::move(request)), primary_(primary) {}

GlyphCache& ResolvedFont::CacheFor(char32_t codePoint) {
  // Control characters below 0x20 always stay on the primary face, even without a glyph.
  if (codePoint < 0x20 || !primary_.Get(codePoint).missing) return primary_;
  auto it = fallbacks_.find(codePoint);
  if (it == fallbacks_.end()) {
    GlyphCache* cache = library_.OpenedCache(request_, codePoint, -primary_.PixelsPerEm());
    // A failed fallback lookup is recorded as the primary, so it is not tried again.
    it = fallbacks_.emplace(codePoint, cache != nullptr ? cache : &primary_).first;
  }
  return *it->second;
}

}  // namespace pipsnip::detail
