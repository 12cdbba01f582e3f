#pragma once
// The process-wide font store: the FreeType library, the fontconfig resolver, every face
// opened (each font file face is opened once), the glyph caches per face and size, and the
// resolved font descriptions. Used from the UI thread only.
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/graphics/Font.h"
#include "platform/graphics/text/ResolvedFont.h"

struct FT_LibraryRec_;

namespace pipsnip::detail {

class FontLibrary {
 public:
  static FontLibrary& Instance();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Raises EOutOfResources when no installed font for it can be opened.
  ResolvedFont& Resolve(const TFont& font);
  // The glyph cache of a located face for a font height (see FontFace::PixelsPerEm). Bold
  // and italic are synthesised when the face itself is not. Raises EOutOfResources when the
  // face cannot be opened.
  GlyphCache& Cache(const FaceLocation& location, int height, bool bold, bool italic);
  // The glyph cache of the best face for the request (covering the code point, unless 0)
  // that can be opened: a font file that cannot is passed by for fontconfig's next match.
  // Null when no face (with the code point) can be opened.
  GlyphCache* OpenedCache(const FaceRequest& request, char32_t codePoint, int height);
  const FontResolver& Resolver() const { return resolver_; }
  std::size_t OpenFaceCount() const { return faces_.size(); }

 private:
  FontLibrary();

  using FontKey = std::tuple<std::string, int, bool, bool, TFontCharset, TFontPitch>;
  using CacheKey = std::tuple<FontFace*, int, bool, bool>;

  FT_LibraryRec_* freetype_ = nullptr;
  FontResolver resolver_;
  std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces_;
  std::map<CacheKey, std::unique_ptr<GlyphCache>> caches_;
  std::map<FontKey, std::unique_ptr<ResolvedFont>> fonts_;
};

}  // namespace pipsnip::detail
