#pragma once
// Number conversion, formatting and comparison of UTF-8 strings.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// One argument of Format: an integer or a text.
class TFormatArg {
 public:
  TFormatArg(int value) : FInt(value), FIs64(false) {}
  TFormatArg(unsigned value) : FInt(value), FIs64(true) {}
  TFormatArg(long value) : FInt(value), FIs64(true) {}
  TFormatArg(long long value) : FInt(value), FIs64(true) {}
  TFormatArg(unsigned long value) : FInt(static_cast<std::int64_t>(value)), FIs64(true) {}
  TFormatArg(const char* value) : FText(value ? value : ""), FIsText(true) {}
  TFormatArg(std::string_view value) : FText(value), FIsText(true) {}
  TFormatArg(const std::string& value) : FText(value), FIsText(true) {}

 private:
  friend std::string Format(std::string_view format, std::initializer_list<TFormatArg> args);
  std::int64_t FInt = 0;
  bool FIs64 = false;  // %x shows negative 32-bit values as 8 hex digits
  std::string_view FText;
  bool FIsText = false;
};

// Replaces %s (text), %d (decimal), %x (upper-case hex) and %% in format, taking the
// arguments in order; %N$s, %N$d and %N$x take the Nth argument (from 1), so that a translated
// format may put them in its own order. A missing argument, one of the wrong kind or another
// conversion raises EConvertError.
std::string Format(std::string_view format, std::initializer_list<TFormatArg> args);

// The decimal digits, with a leading '-' when negative.
std::string IntToStr(std::int64_t value);

// Reads a 32-bit integer: optional leading blanks, an optional sign, then decimal digits or
// hex digits after '$' or "0x" (hex up to $FFFFFFFF, read as the 32-bit pattern). Anything
// else, an empty text or a value out of range raises EConvertError.
int StrToInt(std::string_view text);

// Compares ignoring the case of ASCII, Latin-1, Greek, Cyrillic and full-width Latin
// letters: negative, 0 or positive as a sorts before, equal to or after b.
int AnsiCompareText(std::string_view a, std::string_view b);
