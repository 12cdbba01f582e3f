/*
 * Finds font files through fontconfig for a requested family, weight, slant, pitch and language.
 * The constructor loads the system configuration and adds the alias rules below, throwing if
 * either step fails; the destructor releases the configuration. Match and MatchCovering share
 * Find, which builds a pattern, applies the configured and default substitutions, and asks for the
 * best match. Match throws when nothing is found. MatchCovering returns no result when the best
 * face lacks the requested code point.
 */
#include "platform/graphics/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <memory>

#include "platform/base/Exceptions.h"

namespace pipsnip::detail {
namespace {

// Only a requested name (the first family) is mapped: the system's fallback lists name these
// faces too, and a match on any family would put the Japanese faces before every Latin one.
// Strong bindings, so that the preferred faces outrank the lang=ja match, which would
// otherwise pick the fixed-width IPAGothic for the proportional names.
constexpr const char* kJapaneseAliases = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="pattern">
    <test qual="first" name="family"><string>ＭＳ Ｐゴシック</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>IPAPGothic</string><string>Noto Sans CJK JP</string></edit>
  </match>
  <match target="pattern">
    <test qual="first" name="family"><string>MS PGothic</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>IPAPGothic</string><string>Noto Sans CJK JP</string></edit>
  </match>
  <match target="pattern">
    <test qual="first" name="family"><string>ＭＳ ゴシック</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>IPAGothic</string><string>Noto Sans Mono CJK JP</string></edit>
  </match>
  <match target="pattern">
    <test qual="first" name="family"><string>MS Gothic</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>IPAGothic</string><string>Noto Sans Mono CJK JP</string></edit>
  </match>
</fontconfig>
)";

// Lets unique_ptr free patterns on every return path of Find.
struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* Str(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

}  // namespace

FontResolver::FontResolver() {
  config_ = FcInitLoadConfigAndFonts();
  if (config_ == nullptr) throw EOutOfResources("fontconfig could not be initialised");
  // On failure the configuration is released before throwing, because the destructor does not run
  // for a constructor that throws.
  if (!FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(kJapaneseAliases),
                                      FcTrue)) {
    FcConfigDestroy(config_);
    throw EOutOfResources("fontconfig rejected the Japanese face aliases");
  }
}

FontResolver::~FontResolver() { FcConfigDestroy(config_); }

FaceLocation FontResolver::Match(const FaceRequest& request) const {
  if (auto found = Find(request, 0)) return *found;
  throw EOutOfResources("no font is installed for \"" + request.family + "\"");
}

std::optional<FaceLocation> FontResolver::MatchCovering(const FaceRequest& request,
                                                        char32_t codePoint) const {
  return Find(request, codePoint);
}

std::optional<FaceLocation> FontResolver::Find(const FaceRequest& request, char32_t codePoint) const {
  Pattern pattern(FcPatternCreate());
  // An empty family adds none, leaving the choice to the default substitutions.
  if (!request.family.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, Str(request.family));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Proportional requests add no spacing constraint.
  if (request.fixedPitch) FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
  if (!request.lang.empty()) FcPatternAddString(pattern.get(), FC_LANG, Str(request.lang));
  // Bitmap-only faces are excluded, so any match can be scaled to the font's size.
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // A nonzero code point asks for a face whose character set contains it; zero means no coverage
  // is needed.
  if (codePoint != 0) {
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, codePoint);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars);
    // The pattern keeps its own copy of the set, so the local one is freed at once.
    FcCharSetDestroy(chars);
  }
  // Both substitution steps run before FcFontMatch, which expects a fully substituted pattern;
  // this is where the alias rules take effect.
  FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());

  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(config_, pattern.get(), &result));
  if (!match) return std::nullopt;

  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  // The best match can still lack the character, so coverage is checked again on the result.
  if (codePoint != 0) {
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &chars) != FcResultMatch ||
        !FcCharSetHasChar(chars, codePoint)) {
      return std::nullopt;
    }
  }
  FaceLocation location;
  location.file = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &location.index);
  FcChar8* family = nullptr;
  // The family is the matched face's first family name, and is left unset when the match has none.
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &family) == FcResultMatch) {
    location.family = reinterpret_cast<const char*>(family);
  }
  return location;
}

}  // namespace pipsnip::detail
