#pragma once
// Finds font files through fontconfig. The resolver keeps a configuration of its own: the
// system's, plus a small rule that maps the classic Japanese UI face names (which Debian
// does not alias) to the IPA gothic faces, then Noto Sans CJK JP. Answers are kept between
// runs (FontMatchCache.h); fontconfig is set up only when one is not there.
#include <memory>
#include <optional>
#include <set>
#include <string>

struct _FcConfig;

namespace pipsnip::detail {

struct FaceRequest {
  std::string family;
  bool bold = false;
  bool italic = false;
  bool fixedPitch = false;
  std::string lang;  // e.g. "ja" for a Shift-JIS font; empty when the charset names none
};

struct FaceLocation {
  std::string file;
  int index = 0;
  std::string family;  // the matched face's first family name
};

class FontMatchCache;

class FontResolver {
 public:
  // cacheFolder: where answers are kept between runs; empty keeps them for this run only.
  explicit FontResolver(std::string cacheFolder = {});
  ~FontResolver();
  FontResolver(const FontResolver&) = delete;
  FontResolver& operator=(const FontResolver&) = delete;

  // The best installed face for the request; names that are not installed fall back by
  // fontconfig's substitution. Raises EOutOfResources when no font is installed at all.
  FaceLocation Match(const FaceRequest& request) const;
  // The best face for the request that has a glyph for the code point, if any has.
  std::optional<FaceLocation> MatchCovering(const FaceRequest& request, char32_t codePoint) const;
  // The font file cannot be opened (damaged, or no font): from now on the answers pass it by
  // for fontconfig's next match, and the cached answers that name it are dropped.
  void Reject(const std::string& file);

  // Whether fontconfig had to be set up for an answer.
  bool FontconfigLoaded() const { return config_ != nullptr; }

 private:
  std::optional<FaceLocation> Answer(const FaceRequest& request, char32_t codePoint) const;
  std::optional<FaceLocation> Find(const FaceRequest& request, char32_t codePoint) const;
  _FcConfig* Config() const;

  // Both set up on first need; the resolver is a query object to its users.
  mutable _FcConfig* config_ = nullptr;
  std::unique_ptr<FontMatchCache> cache_;
  std::set<std::string> rejected_;
};

}  // namespace pipsnip::detail
