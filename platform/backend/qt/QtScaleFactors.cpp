/*
 * Cuts Qt's scale-factor settings and device pixel ratios down to whole numbers from 1 to 16. The
 * two string functions parse environment values and write them back as text, and both leave the
 * rounding to WholeDevicePixelRatio.
 */
#include "platform/backend/qt/QtScaleFactors.h"

#include <cmath>
#include <cstdlib>

namespace pipsnip::detail {

std::optional<std::string> WholeScaleFactor(std::string_view value) {
  const std::string text(value);
  char* end = nullptr;
  const double factor = std::strtod(text.c_str(), &end);
  // The whole text must parse, so "2x" gives none, and so do "inf", zero and negatives; the caller
  // then keeps the original value for Qt to judge.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(factor) || factor <= 0) return std::nullopt;
  return std::to_string(WholeDevicePixelRatio(factor));
}

std::string WholeScreenScaleFactors(std::string_view value) {
  std::string out;
  std::size_t start = 0;
  // The <= lets an empty value or a trailing ';' still yield one empty entry, which is kept as it
  // is. For example, "DP-1=2.5;1.5" becomes "DP-1=2;1", since only the part after the last '=' is
  // rewritten.
  while (start <= value.size()) {
    std::size_t end = value.find(';', start);
    if (end == std::string_view::npos) end = value.size();
    const std::string_view entry = value.substr(start, end - start);
    const std::size_t equals = entry.rfind('=');
    const std::size_t at = equals == std::string_view::npos ? 0 : equals + 1;
    const std::optional<std::string> whole = WholeScaleFactor(entry.substr(at));
    out += whole ? std::string(entry.substr(0, at)) + *whole : std::string(entry);
    if (end < value.size()) out += ';';
    start = end + 1;
  }
  return out;
}

int WholeDevicePixelRatio(double ratio) {
  // A hair under a whole number is that number: Qt computes ratios in floating point.
  const double whole = std::floor(ratio + 1e-6);
  return whole < 1 ? 1 : whole > 16 ? 16 : static_cast<int>(whole);
}

}  // namespace pipsnip::detail
