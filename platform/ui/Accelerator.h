#pragma once
// Accelerator keys of captions: the character after a single '&' ("&&" is a literal '&').
#include <cstdint>
#include <string_view>

// Whether the character code (a Unicode code point; letters in either case) is the
// caption's accelerator.
bool IsAccel(std::uint32_t CharCode, std::string_view Caption);

// The code point of text typed as one character; 0 for anything else.
std::uint32_t CharCodeOf(std::string_view Text);
