/*
 * Matches a typed character against a caption's accelerator, comparing decoded code points with
 * ASCII letters folded to upper case.
 */
#include "platform/ui/Accelerator.h"

#include <string>

#include "platform/graphics/text/TextLayout.h"

namespace {
char32_t FoldAscii(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }
}  // namespace

bool IsAccel(std::uint32_t CharCode, std::string_view Caption) {
  const std::u32string text = pipsnip::detail::DecodeUtf8(Caption);
  // Stopping one short ignores a trailing '&'. An "&&" pair is skipped whole, and only the first
  // single '&' decides, so "&&Save &As" matches 'a'.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != U'&') continue;
    ++i;
    if (text[i] == U'&') continue;
    return FoldAscii(text[i]) == FoldAscii(static_cast<char32_t>(CharCode));
  }
  return false;
}

std::uint32_t CharCodeOf(std::string_view Text) {
  const std::u32string text = pipsnip::detail::DecodeUtf8(Text);
  return text.size() == 1 ? static_cast<std::uint32_t>(text[0]) : 0;
}
