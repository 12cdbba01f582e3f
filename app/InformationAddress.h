#pragma once
// The address of the maker's information page for this program.
#include <string>
#include <string_view>

namespace pipsnip::detail {

// site + "/info.php?pf=w&sn=" + the program's base name, percent-encoded byte by byte (as
// UTF-8), so that blanks, '&', '#' and Japanese names reach the page as the name.
std::string InformationAddress(std::string_view site, std::string_view baseName);

}  // namespace pipsnip::detail
