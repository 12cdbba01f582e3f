#pragma once
// Finds font files through fontconfig. The resolver keeps a configuration of its own: the
// system's, plus a small rule that maps the classic Japanese UI face names (which Debian
// does not alias) to the IPA gothic faces, then Noto Sans CJK JP.
#include <optional>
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

class FontResolver {
 public:
  FontResolver();
  ~FontResolver();
  FontResolver(const FontResolver&) = delete;
  FontResolver& operator=(const FontResolver&) = delete;

  // The best installed face for the request; names that are not installed fall back by
  // fontconfig's substitution. Raises EOutOfResources when no font is installed at all.
  FaceLocation Match(const FaceRequest& request) const;
  // The best face for the request that has a glyph for the code point, if any has.
  std::optional<FaceLocation> MatchCovering(const FaceRequest& request, char32_t codePoint) const;

 private:
  std::optional<FaceLocation> Find(const FaceRequest& request, char32_t codePoint) const;
  _FcConfig* config_ = nullptr;
};

}  // namespace pipsnip::detail
