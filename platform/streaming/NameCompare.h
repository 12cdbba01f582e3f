#pragma once
// Names in form data (classes, properties, value names, handlers) match in any ASCII
// letter case, as the classic component model's names do.
#include <string_view>

namespace pipsnip::detail {

inline bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace pipsnip::detail
