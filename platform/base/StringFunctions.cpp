/*
 * Converts numbers to and from text, fills in format strings and compares UTF-8 text without
 * regard to case. Format walks the format once, copying plain characters and replacing each
 * conversion with the next argument or a numbered one. Any mismatch goes through FormatError as
 * EConvertError. AnsiCompareText folds both texts with Folded, which decodes each UTF-8 sequence,
 * lowers it with LowerCase and writes it back in place at the same length, then compares the
 * folded bytes.
 */
#include "platform/base/StringFunctions.h"

#include <charconv>
#include <cstdint>

#include "platform/base/Exceptions.h"
#include "platform/base/ResourceStrings.h"

namespace {

[[noreturn]] void FormatError(std::string_view format) {
  throw EConvertError(Format(SInvalidFormat, {format}));
}

std::string Hex(std::uint64_t value) {
  // A 64-bit value needs at most 16 hex digits.
  char buffer[17];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value, 16).ptr;
  for (char* p = buffer; p != end; ++p)
    if (*p >= 'a') *p = static_cast<char>(*p - 'a' + 'A');
  return {buffer, end};
}

// The length of the UTF-8 sequence at s[i] and its code point; 0 when it is not a valid
// sequence (the byte then stands for itself).
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  // From the lead byte: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3 and 11110xxx 4. A continuation
  // byte or 0xF8 and above gives 0.
  std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                    : (lead >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) return 0;
  // The mask keeps the lead byte's payload: 0x1F for length 2, 0x0F for 3 and 0x07 for 4.
  cp = len == 1 ? lead : lead & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (byte(i + k) & 0x3F);
  }
  static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms (C0 80 for 0 comes out below 0x80), values above U+10FFFF and surrogate
  // halves.
  if (cp < smallest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Capital letters to small ones; every mapping keeps the UTF-8 length.
char32_t LowerCase(char32_t c) {
  // Adds 0x20 to A–Z, Latin-1 capitals except 0xD7, Greek capitals except 0x3A2, Cyrillic
  // 0x410–0x42F and full-width A–Z. Cyrillic 0x400–0x40F maps to 0x450–0x45F.
  if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
      (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F) ||
      (c >= 0xFF21 && c <= 0xFF3A))
    return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

void EncodeUtf8(char32_t cp, std::size_t len, char* out) {
  if (len == 1) {
    out[0] = static_cast<char>(cp);
    return;
  }
  for (std::size_t k = len - 1; k > 0; --k, cp >>= 6) out[k] = static_cast<char>(0x80 | (cp & 0x3F));
  // The low byte of 0xF00 >> len is the lead marker (0xC0, 0xE0 or 0xF0 for 2, 3 or 4 bytes); cp
  // now holds only the top bits.
  out[0] = static_cast<char>((0xF00 >> len) | cp);
}

std::string Folded(std::string_view s) {
  // Working on a copy keeps byte offsets equal to those of s; invalid bytes stay unchanged.
  std::string out(s);
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(s, i, cp);
    if (len == 0) {
      ++i;
      continue;
    }
    const char32_t lower = LowerCase(cp);
    if (lower != cp) EncodeUtf8(lower, len, &out[i]);
    i += len;
  }
  return out;
}

}  // namespace

std::string Format(std::string_view format, std::initializer_list<TFormatArg> args) {
  std::string out;
  out.reserve(format.size());
  auto next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    // A lone % at the end of the format raises.
    if (++i == format.size()) FormatError(format);
    const char conversion = format[i];
    if (conversion == '%') {
      out += '%';
      continue;
    }
    const TFormatArg* chosen = nullptr;
    if (conversion >= '1' && conversion <= '9') {
      std::size_t position = 0;
      // The loop stops once position exceeds the argument count, so it cannot overflow. For "%2$s"
      // with two arguments it reads 2, stops at '$' and takes args[1]. Numbered arguments leave
      // the sequential cursor alone.
      while (i < format.size() && format[i] >= '0' && format[i] <= '9' && position <= args.size())
        position = position * 10 + static_cast<std::size_t>(format[i++] - '0');
      // A conversion letter must follow the '$'.
      if (i + 1 >= format.size() || format[i] != '$' || position > args.size()) FormatError(format);
      chosen = args.begin() + (position - 1);
      ++i;
    } else {
      if (next == args.end()) FormatError(format);
      chosen = next++;
    }
    const TFormatArg& arg = *chosen;
    switch (format[i]) {
      case 's':
        // The argument's kind must match: 's' takes text, 'd' and 'x' take integers.
        if (!arg.FIsText) FormatError(format);
        out += arg.FText;
        break;
      case 'd':
        if (arg.FIsText) FormatError(format);
        out += IntToStr(arg.FInt);
        break;
      case 'x':
        if (arg.FIsText) FormatError(format);
        // An int -1 shows as FFFFFFFF, a long -1 as FFFFFFFFFFFFFFFF.
        out += Hex(arg.FIs64 ? static_cast<std::uint64_t>(arg.FInt)
                             : static_cast<std::uint32_t>(arg.FInt));
        break;
      default:
        FormatError(format);
    }
  }
  return out;
}

std::string IntToStr(std::int64_t value) {
  char buffer[24];
  // 24 characters hold the longest int64 with its sign (20).
  return {buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr};
}

int StrToInt(std::string_view text) {
  // fail always throws; its int return type lets it stand in return statements.
  const auto fail = [&]() -> int { throw EConvertError(Format(SInvalidInteger, {text})); };
  // Only spaces are skipped. Trailing blanks fail later, because from_chars must reach the end.
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return fail();
  const bool negative = text[i] == '-';
  if (text[i] == '-' || text[i] == '+') ++i;
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X") {
    base = 16;
    i += 2;
  }
  // from_chars takes no sign or prefix of its own here, and must use every character.
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  if (first == last || *first == '-' || *first == '+') return fail();
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(first, last, magnitude, base);
  if (error != std::errc() || end != last) return fail();
  // Negative values reach 2^31, decimal positive values 2^31-1, and hex 2^32-1 as a bit pattern,
  // so "$FFFFFFFF" gives -1 and "-2147483648" gives INT_MIN.
  const std::uint64_t limit = negative ? 0x80000000u : base == 16 ? 0xFFFFFFFFu : 0x7FFFFFFFu;
  if (magnitude > limit) return fail();
  // Negation wraps in 64 bits and the cast keeps the low 32: "-5" gives 0xFFFFFFFB, which is -5.
  const auto bits = static_cast<std::uint32_t>(negative ? 0 - magnitude : magnitude);
  return static_cast<int>(bits);
}

int AnsiCompareText(std::string_view a, std::string_view b) {
  // The folded copies are compared byte by byte.
  return Folded(a).compare(Folded(b));
}
