#include "platform/graphics/formats/DecodeBudget.h"

#include <algorithm>
#include <string>

#include "platform/base/Exceptions.h"
#include "platform/base/StringFunctions.h"
#include "platform/base/Translate.h"

namespace pipsnip::detail {
namespace {

constexpr TResourceString STooLarge{N_("%1$s イメージが大きすぎます (%2$d x %3$d)")};

// The first megabyte of a file buys little, so that no file under a megabyte makes a decoder
// take more than about 80 MiB; every further byte buys more: a 64-megapixel picture (192 MB of
// progressive JPEG coefficients, 256 MB of lossless WebP pixels) comes in a file of a few
// megabytes even when smooth, which buys them.
constexpr std::uint64_t kMemoryFloor = std::uint64_t{48} << 20;
constexpr std::uint64_t kFirstMegabyte = std::uint64_t{1} << 20;
constexpr std::uint64_t kMemoryPerFirstByte = 32;
constexpr std::uint64_t kMemoryPerFurtherByte = 256;
constexpr std::uint64_t kMemoryCeiling = std::uint64_t{1} << 30;
// Decoding runs at a few hundred megabytes of samples a second: the floor is a fraction of a
// second and holds the middle of a 64-megapixel picture.
constexpr std::uint64_t kWorkFloor = std::uint64_t{192} << 20;
constexpr std::uint64_t kWorkPerFileByte = 64;

std::uint64_t Share(std::uint64_t fileSize, std::uint64_t perByte) {
  return fileSize > kMemoryCeiling ? kMemoryCeiling * perByte : fileSize * perByte;
}

}  // namespace

std::uint64_t DecoderMemoryBudget(std::uint64_t fileSize) {
  const std::uint64_t first = std::min(fileSize, kFirstMegabyte);
  const std::uint64_t further = Share(fileSize - first, kMemoryPerFurtherByte);
  return std::min(kMemoryFloor + first * kMemoryPerFirstByte + further, kMemoryCeiling);
}

std::uint64_t DecodeWorkBudget(std::uint64_t fileSize) { return kWorkFloor + Share(fileSize, kWorkPerFileByte); }

void RaiseTooLarge(const char* format, std::uint64_t width, std::uint64_t height) {
  throw EInvalidGraphic(Format(STooLarge, {format, static_cast<unsigned long>(width),
                                            static_cast<unsigned long>(height)}));
}

void CheckBudget(std::uint64_t needed, std::uint64_t budget, const char* format, std::uint64_t width,
                 std::uint64_t height) {
  if (needed > budget) RaiseTooLarge(format, width, height);
}

}  // namespace pipsnip::detail
