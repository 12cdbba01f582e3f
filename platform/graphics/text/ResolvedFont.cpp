#include "platform/graphics/text/ResolvedFont.h"

#include "platform/graphics/text/FontLibrary.h"

namespace pipsnip::detail {

ResolvedFont::ResolvedFont(FontLibrary& library, FaceRequest request, GlyphCache& primary)
    : library_(library), request_(std::move(request)), primary_(primary) {}

GlyphCache& ResolvedFont::CacheFor(char32_t codePoint) {
  if (codePoint < 0x20 || !primary_.Get(codePoint).missing) return primary_;
  auto it = fallbacks_.find(codePoint);
  if (it == fallbacks_.end()) {
    GlyphCache* cache = &primary_;
    if (auto location = library_.Resolver().MatchCovering(request_, codePoint)) {
      cache = &library_.Cache(*location, -primary_.PixelsPerEm(), request_.bold, request_.italic);
    }
    it = fallbacks_.emplace(codePoint, cache).first;
  }
  return *it->second;
}

}  // namespace pipsnip::detail
