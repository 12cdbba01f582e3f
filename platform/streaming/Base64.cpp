/*
 * Converts between bytes and Base64 text. Encoding packs each three bytes into four six-bit
 * alphabet indexes and pads the final group with '='. Decoding reverses this one character at a
 * time and accepts only padding and leftover bits exactly as an encoder writes them.
 */
#include "platform/streaming/Base64.h"

#include <cstdint>

namespace pipsnip::detail {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// '=' and every other character outside the alphabet give -1.
int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // For example, "Man" is 0x4D616E, which splits into 19, 22, 5 and 46 and gives "TWFu".
    std::uint32_t v = static_cast<std::uint8_t>(bytes[i]) << 16 | static_cast<std::uint8_t>(bytes[i + 1]) << 8 |
                      static_cast<std::uint8_t>(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
  }
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // A single leftover byte "M" gives "TQ==". Two leftover bytes give three characters and one
    // '='.
    std::uint32_t v = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  std::string out;
  std::uint32_t acc = 0;
  int count = 0;    // sextets in the current quantum
  int padding = 0;  // '=' seen; only whitespace and more '=' may follow
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (c == '=') {
      // '=' is accepted only after at least two sextets, and only until it fills the quantum to
      // four.
      if (count < 2 || count + padding >= 4) return std::nullopt;
      ++padding;
      continue;
    }
    int s = Sextet(c);
    if (s < 0 || padding > 0) return std::nullopt;
    acc = acc << 6 | static_cast<std::uint32_t>(s);
    if (++count == 4) {
      out += static_cast<char>(acc >> 16);
      out += static_cast<char>(acc >> 8 & 0xFF);
      out += static_cast<char>(acc & 0xFF);
      acc = 0;
      count = 0;
    }
  }
  // Padding after a complete quantum is rejected.
  if (count == 0) return padding == 0 ? std::optional(out) : std::nullopt;
  // A single leftover sextet cannot hold a whole byte.
  if (count + padding != 4 || count == 1) return std::nullopt;
  if (count == 2) {
    // "TQ==" decodes to "M". "TR==" leaves a set bit below that byte and is rejected.
    if ((acc & 0xF) != 0) return std::nullopt;  // stray bits: not what an encoder writes
    out += static_cast<char>(acc >> 4);
  } else {
    if ((acc & 0x3) != 0) return std::nullopt;
    out += static_cast<char>(acc >> 10);
    out += static_cast<char>(acc >> 2 & 0xFF);
  }
  return out;
}

}  // namespace pipsnip::detail
