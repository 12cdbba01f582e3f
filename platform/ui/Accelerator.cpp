#include "platform/ui/Accelerator.h"

namespace {

// The code point starting at text[i]; 0 for a malformed sequence.
std::uint32_t DecodeAt(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return 0;
  std::uint32_t cp = extra == 0 ? lead : lead & (0x3Fu >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (c & 0x3F);
  }
  return cp;
}

std::uint32_t FoldAscii(std::uint32_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

}  // namespace

bool IsAccel(std::uint32_t CharCode, std::string_view Caption) {
  for (std::size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    ++i;
    if (Caption[i] == '&') continue;
    const std::uint32_t accel = DecodeAt(Caption, i);
    return accel != 0 && FoldAscii(accel) == FoldAscii(CharCode);
  }
  return false;
}
