#include "platform/graphics/text/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <optional>

#include "platform/base/CacheFolder.h"
#include "platform/base/Exceptions.h"
#include "platform/base/StringFunctions.h"
#include "platform/base/Translate.h"

namespace pipsnip::detail {
namespace {

// TRANSLATORS: the font's name as the program asks for it; no installed font file for it opens.
const TResourceString kNoFontOpens{N_("フォント %s に使えるフォントファイルがありません")};

// The language fontconfig should prefer for a charset, so that CJK glyph variants match.
std::string LangOf(TFontCharset charset) {
  switch (charset) {
    case SHIFTJIS_CHARSET: return "ja";
    case HANGEUL_CHARSET: return "ko";
    case GB2312_CHARSET: return "zh-cn";
    case CHINESEBIG5_CHARSET: return "zh-tw";
    default: return {};
  }
}

// The resolver's answers are the user's cached data, kept with the program's other caches.
std::string ResolverCacheFolder() {
  std::string base = UserCacheFolder();
  return base.empty() ? base : base + "/pipsnip";
}

}  // namespace

FontLibrary& FontLibrary::Instance() {
  // Never torn down: faces and fontconfig's set-up would only be freed as the process ends.
  static FontLibrary* library = new FontLibrary;
  return *library;
}

FontLibrary::FontLibrary() : resolver_(ResolverCacheFolder()) {
  if (FT_Init_FreeType(&freetype_) != 0) throw EOutOfResources("FreeType could not be initialised");
}

FontLibrary::~FontLibrary() {
  fonts_.clear();
  caches_.clear();
  faces_.clear();
  FT_Done_FreeType(freetype_);
}

ResolvedFont& FontLibrary::Resolve(const TFont& font) {
  TFontStyles style = font.Style();
  FontKey key{font.Name(), font.Height(), style.Contains(fsBold), style.Contains(fsItalic),
              font.Charset(), font.Pitch()};
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return *it->second;

  FaceRequest request{font.Name(), style.Contains(fsBold), style.Contains(fsItalic),
                      font.Pitch() == fpFixed, LangOf(font.Charset())};
  GlyphCache* primary = OpenedCache(request, 0, font.Height());
  if (primary == nullptr) throw EOutOfResources(Format(kNoFontOpens, {request.family}));
  auto resolved = std::make_unique<ResolvedFont>(*this, std::move(request), *primary);
  return *fonts_.emplace(std::move(key), std::move(resolved)).first->second;
}

GlyphCache* FontLibrary::OpenedCache(const FaceRequest& request, char32_t codePoint, int height) {
  // Each turn rejects one more installed file, so the turns end.
  for (;;) {
    std::optional<FaceLocation> location;
    if (codePoint == 0) {
      try {
        location = resolver_.Match(request);
      } catch (const EOutOfResources&) {
        return nullptr;
      }
    } else {
      location = resolver_.MatchCovering(request, codePoint);
    }
    if (!location) return nullptr;
    try {
      return &Cache(*location, height, request.bold, request.italic);
    } catch (const EOutOfResources&) {
      resolver_.Reject(location->file);
    }
  }
}

GlyphCache& FontLibrary::Cache(const FaceLocation& location, int height, bool bold, bool italic) {
  auto found = faces_.find({location.file, location.index});
  if (found == faces_.end()) {
    auto opened = std::make_unique<FontFace>(freetype_, location.file, location.index, location.family);
    found = faces_.emplace(std::pair{location.file, location.index}, std::move(opened)).first;
  }
  auto& face = found->second;
  int pixelsPerEm = face->PixelsPerEm(height);
  bool embolden = bold && !face->IsBold();
  bool oblique = italic && !face->IsItalic();
  auto& cache = caches_[CacheKey{face.get(), pixelsPerEm, embolden, oblique}];
  if (!cache) cache = std::make_unique<GlyphCache>(*face, pixelsPerEm, embolden, oblique);
  return *cache;
}

}  // namespace pipsnip::detail

// Defined with the library rather than with TFont, so that drawing code that only carries a
// font's settings does not pull in FreeType and fontconfig.
pipsnip::detail::ResolvedFont& TFont::Resolved() const {
  if (FResolved == nullptr) FResolved = &pipsnip::detail::FontLibrary::Instance().Resolve(*this);
  return *FResolved;
}
