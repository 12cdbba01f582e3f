/*
 * Builds the information page's address from the site, a fixed query and the encoded base name.
 */
#include "app/InformationAddress.h"

namespace pipsnip::detail {
namespace {
bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}
}  // namespace

std::string InformationAddress(std::string_view site, std::string_view baseName) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Only one trailing slash is dropped, so the query follows a single slash.
  if (site.ends_with('/')) site.remove_suffix(1);
  std::string address(site);
  address += "/info.php?pf=w&sn=";
  for (unsigned char c : baseName) {
    if (Unreserved(c)) {
      address += static_cast<char>(c);
    } else {
      address += '%';
      // High half-byte first, upper-case: a blank becomes %20, '&' becomes %26.
      address += kHex[c >> 4];
      address += kHex[c & 15];
    }
  }
  return address;
}

}  // namespace pipsnip::detail
