/*
 * Answers font requests through fontconfig, with a cache of earlier answers in front of it. Answer
 * asks FontMatchCache first and calls Find only on a miss. Find turns the request into a
 * fontconfig pattern, runs substitution and matching, and reads the file, face index and family
 * out of the match. Config builds the fontconfig configuration on the first miss and loads the
 * alias rules on top of it. At that moment it also gives the cache the files and folders the
 * answers depend on, together with the time loading began. Files passed to Reject are skipped by
 * Find, ignored in cached answers, and stop any new answers from being stored.
 */
#include "platform/graphics/text/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <set>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/graphics/text/FontMatchCache.h"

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

// Destroys an FcPattern when its Pattern goes out of scope, so Find's many early returns free both
// the query and the match.
struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The pointer views the string's own bytes, so it is only usable while s lives unchanged.
const FcChar8* Str(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

// Frees the list after reading it, so each list from the FcConfigGet calls must pass through here
// once. A null list adds nothing.
void AddAll(FcStrList* list, std::vector<std::string>& paths) {
  if (list == nullptr) return;
  while (FcChar8* path = FcStrListNext(list)) paths.emplace_back(reinterpret_cast<const char*>(path));
  FcStrListDone(list);
}

// Everything fontconfig's answers depend on that lives in files: the configuration files it
// read and their folders (where a new file would be read too), its included folders, its font
// folders (a font added or removed changes the folder), and the user's configuration places,
// which it looks for but does not list when they are missing.
std::vector<std::string> Sources(FcConfig* config) {
  std::vector<std::string> found;
  AddAll(FcConfigGetConfigFiles(config), found);
  // Only the entries read so far are configuration files. Their folders are appended after them,
  // so the bound is fixed before the loop grows the vector.
  std::size_t files = found.size();
  for (std::size_t i = 0; i < files; ++i) {
    std::size_t slash = found[i].rfind('/');
    // For example, /etc/fonts/fonts.conf adds /etc/fonts. A file directly under the root has its
    // slash at 0 and adds nothing, which keeps an empty path out.
    if (slash != std::string::npos && slash > 0) found.push_back(found[i].substr(0, slash));
  }
  AddAll(FcConfigGetConfigDirs(config), found);
  AddAll(FcConfigGetFontDirs(config), found);
  const char* home = std::getenv("HOME");
  const char* xdgConfig = std::getenv("XDG_CONFIG_HOME");
  // XDG_CONFIG_HOME wins when it is set and non-empty, then HOME plus /.config, else no
  // configuration home. With HOME=/home/u and no XDG setting this gives /home/u/.config/fontconfig
  // and the two places below it.
  std::string configHome = xdgConfig != nullptr && xdgConfig[0] != '\0' ? xdgConfig
                           : home != nullptr                         ? std::string(home) + "/.config"
                                                                     : std::string();
  if (!configHome.empty()) {
    for (const char* name : {"/fontconfig", "/fontconfig/fonts.conf", "/fontconfig/conf.d"}) {
      found.push_back(configHome + name);
    }
  }
  if (home != nullptr) {
    for (const char* name : {"/.fonts.conf", "/.fonts.conf.d"}) found.push_back(std::string(home) + name);
  }
  std::vector<std::string> paths;
  std::set<std::string> seen;
  for (std::string& path : found) {
    // Keeps the first copy of each absolute path in its original order. Relative or empty paths,
    // such as a relative XDG_CONFIG_HOME, are dropped. Moving out of found is harmless because
    // found is discarded.
    if (!path.empty() && path[0] == '/' && seen.insert(path).second) paths.push_back(std::move(path));
  }
  return paths;
}

}  // namespace

// Only the cache is made here. Fontconfig is not touched until an answer is missing from the
// cache.
FontResolver::FontResolver(std::string cacheFolder)
    : cache_(std::make_unique<FontMatchCache>(std::move(cacheFolder), kJapaneseAliases)) {}

FontResolver::~FontResolver() {
  // config_ is still null when every answer came from the cache.
  if (config_ != nullptr) FcConfigDestroy(config_);
}

// Const because it fills the mutable config_. Every call after the first returns the same
// configuration.
FcConfig* FontResolver::Config() const {
  if (config_ != nullptr) return config_;
  std::timespec start{};
  // The clock is read before fontconfig reads any file, so the time handed to the cache with the
  // source list is no later than any of those reads.
  std::timespec_get(&start, TIME_UTC);
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) throw EOutOfResources("fontconfig could not be initialised");
  // The rules are parsed after the system configuration has loaded. On failure the configuration
  // is destroyed and config_ stays null, so the next call tries again from the start.
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kJapaneseAliases), FcTrue)) {
    FcConfigDestroy(config);
    throw EOutOfResources("fontconfig rejected the Japanese face aliases");
  }
  config_ = config;
  // config_ is set only after both steps succeed, and only then are the sources recorded.
  cache_->SetSources(Sources(config_), start);
  return config_;
}

FaceLocation FontResolver::Match(const FaceRequest& request) const {
  // Code point 0 means no glyph coverage is required.
  if (auto found = Answer(request, 0)) return *found;
  throw EOutOfResources("no font is installed for \"" + request.family + "\"");
}

std::optional<FaceLocation> FontResolver::MatchCovering(const FaceRequest& request,
                                                        char32_t codePoint) const {
  // Unlike Match, finding nothing is an ordinary nullopt, not an exception.
  return Answer(request, codePoint);
}

void FontResolver::Reject(const std::string& file) {
  // The file stays rejected for the resolver's life. From now on Answer stores no new answers.
  rejected_.insert(file);
  cache_->Forget(file);
}

std::optional<FaceLocation> FontResolver::Answer(const FaceRequest& request, char32_t codePoint) const {
  // A hit may hold a stored "no face" answer, which is returned as it is. A hit naming a rejected
  // file counts as a miss and is looked up again.
  if (auto cached = cache_->Find(request, codePoint); cached && !(*cached && rejected_.count((*cached)->file) != 0))
    return *cached;
  // Empty answers are stored too, so a code point that no face covers is not searched for again.
  auto found = Find(request, codePoint);
  // An answer that passed a file by is this run's only: once the file is mended, fontconfig's
  // own answer is the right one again.
  if (rejected_.empty()) cache_->Store(request, codePoint, found);
  return found;
}

std::optional<FaceLocation> FontResolver::Find(const FaceRequest& request, char32_t codePoint) const {
  FcConfig* config = Config();
  Pattern pattern(FcPatternCreate());
  // An empty family adds no family, which leaves the choice to fontconfig's defaults and the
  // configuration's rules.
  if (!request.family.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, Str(request.family));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (request.fixedPitch) FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
  if (!request.lang.empty()) FcPatternAddString(pattern.get(), FC_LANG, Str(request.lang));
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // Asking for a one-character set makes coverage of that code point count in the ranking.
  if (codePoint != 0) {
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, codePoint);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars);
    FcCharSetDestroy(chars);
  }
  // Configuration rules, including the alias rules aimed at the pattern, run first. Default values
  // are filled in afterwards, the order fontconfig's matching expects.
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());

  FcResult result = FcResultNoMatch;
  // A null match means fontconfig found no font at all.
  Pattern match(FcFontMatch(config, pattern.get(), &result));
  if (!match) return std::nullopt;

  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  if (rejected_.count(reinterpret_cast<const char*>(file)) != 0) {
    // The best match cannot be opened: the next in fontconfig's order that is not passed by.
    file = nullptr;
    // With trim off, the set holds every font ordered from the closest match to the farthest.
    FcFontSet* sorted = FcFontSort(config, pattern.get(), FcFalse, nullptr, &result);
    for (int i = 0; sorted != nullptr && i < sorted->nfont && file == nullptr; ++i) {
      FcChar8* candidate = nullptr;
      if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &candidate) != FcResultMatch ||
          rejected_.count(reinterpret_cast<const char*>(candidate)) != 0)
        continue;
      // When a code point is asked for, a candidate without it is skipped here as well.
      if (codePoint != 0) {
        FcCharSet* chars = nullptr;
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &chars) != FcResultMatch ||
            !FcCharSetHasChar(chars, codePoint))
          continue;
      }
      // Prepares the chosen font against the request the way FcFontMatch does. file then points
      // into match, not into the sorted set, so it stays valid after the set is destroyed. The
      // loop stops at the first usable candidate.
      match.reset(FcFontRenderPrepare(config, pattern.get(), sorted->fonts[i]));
      if (match && FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) file = nullptr;
    }
    if (sorted != nullptr) FcFontSetDestroy(sorted);
    if (file == nullptr) return std::nullopt;
  }
  // The character set is only one of the criteria fontconfig weighs, so the best match can still
  // lack the glyph. In that case nothing is returned rather than a face that cannot draw it.
  if (codePoint != 0) {
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &chars) != FcResultMatch ||
        !FcCharSetHasChar(chars, codePoint)) {
      return std::nullopt;
    }
  }
  FaceLocation location;
  location.file = reinterpret_cast<const char*>(file);
  // A match without an index leaves index at 0.
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &location.index);
  FcChar8* family = nullptr;
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &family) == FcResultMatch) {
    // file and family are copied into the location because their strings die with match.
    location.family = reinterpret_cast<const char*>(family);
  }
  return location;
}

}  // namespace pipsnip::detail
