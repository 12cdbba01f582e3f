#pragma once
// Base64 (RFC 4648 alphabet, with padding) for the binary blocks of form data.
#include <optional>
#include <string>
#include <string_view>

namespace pipsnip::detail {

std::string Base64Encode(std::string_view bytes);
// Whitespace is skipped; anything else outside the alphabet, or a bad length or padding,
// gives nullopt.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace pipsnip::detail
