#pragma once
// Reading the committed edition files straight from their bytes.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace editions_test {

inline std::string EditionPath(const std::string& suit, const std::string& file) {
  return std::string(PIPSNIP_SOURCE_DIR) + "/editions/" + suit + "/" + file;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline uint32_t U16(const std::vector<uint8_t>& b, size_t at) { return b.at(at) | b.at(at + 1) << 8; }
inline uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
inline uint32_t BigU32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b.at(at)) << 24 | b.at(at + 1) << 16 | b.at(at + 2) << 8 | b.at(at + 3);
}

// Palette entry `i` of a table starting at `at`, as 0xRRGGBB (stored blue, green, red, 0).
inline uint32_t PaletteRgb(const std::vector<uint8_t>& b, size_t at, int i) {
  return U32(b, at + 4 * i) & 0xFFFFFF;
}

} // namespace editions_test
