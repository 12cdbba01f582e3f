#pragma once
// The one budget every picture format decodes within. What a decoder may reserve and how many
// pixels it may produce grow with the bytes the file really holds: a floor that pictures of
// the usual sizes fit in, plus a share per byte of the file. A header alone never buys more,
// so a few bytes stating a huge size end at once with one report that the picture is too large.
#include <cstdint>

namespace pipsnip::detail {

// Bytes a decoder may hold for one picture besides the rows it hands out (coefficients, strips,
// whole-picture buffers).
std::uint64_t DecoderMemoryBudget(std::uint64_t fileSize);
// Bytes of decoded samples a decoder may produce for one draw, rows it skips over included.
std::uint64_t DecodeWorkBudget(std::uint64_t fileSize);

// Raises EInvalidGraphic: "<format> イメージが大きすぎます (<width> x <height>)".
[[noreturn]] void RaiseTooLarge(const char* format, std::uint64_t width, std::uint64_t height);

// Raises as above unless needed fits in budget.
void CheckBudget(std::uint64_t needed, std::uint64_t budget, const char* format, std::uint64_t width,
                 std::uint64_t height);

}  // namespace pipsnip::detail
