/*
 * Tests the string helpers. Format supports %d, %s, %x and %%, and numbered %n$ arguments, and
 * rejects any mismatch with EConvertError. IntToStr and StrToInt are checked at their limits, and
 * StrToInt's error quotes the text. AnsiCompareText folds case across Latin, full-width, Greek and
 * Cyrillic letters, and only the sign of its result is checked.
 */
#include "platform/base/StringFunctions.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/base/Exceptions.h"

TEST(Format, ReplacesConversionsInOrder) {
  EXPECT_EQ(Format("JPEG エラー #%d", {42}), "JPEG エラー #42");
  // INT_MIN is printed in full, without overflow on negation.
  EXPECT_EQ(Format("%s x %d = %d%%", {std::string("幅"), -3, INT_MIN}), "幅 x -3 = -2147483648%");
  // %x gives uppercase digits without a prefix, and -1 comes out as the 32-bit FFFFFFFF.
  EXPECT_EQ(Format("$%x $%x $%x", {255, -1, 0x1FFFFFFFLL}), "$FF $FFFFFFFF $1FFFFFFF");
  EXPECT_EQ(Format("%s", {"%d"}), "%d");  // arguments are not formats
  EXPECT_EQ(Format("no conversions", {}), "no conversions");
}

TEST(Format, RefusesBadFormatsAndArguments) {
  struct Case {
    const char* format;
    std::initializer_list<TFormatArg> args;
  };
  const Case cases[] = {
      {"%d", {}},             // missing argument
      {"%d %d", {1}},         // one too few
      {"%d", {"text"}},       // text for a number
      {"%s", {7}},            // number for a text
      {"%x", {"7"}},
      {"%q", {1}},            // unknown conversion
      {"trailing %", {}},
  };
  for (const Case& c : cases)
    EXPECT_THROW(Format(c.format, c.args), EConvertError) << c.format;
}

// Numbered arguments count from 1, may repeat and may skip, as %3$x skips the second. Index 0, an
// index past the arguments, a missing $ or conversion, a type mismatch, an overflowing index and
// an unknown conversion all throw.
TEST(Format, TakesNumberedArgumentsInTheFormatsOrder) {
  EXPECT_EQ(Format("%1$d x %2$d のルビナ形式で保存しました。", {600, 450}), "600 x 450 のルビナ形式で保存しました。");
  EXPECT_EQ(Format("%2$s, then %1$s", {"a", "b"}), "b, then a");
  EXPECT_EQ(Format("%1$s%1$s %3$x", {"ab", 7, 255}), "abab FF");
  EXPECT_EQ(Format("%1$s: %2$s", {"港.jpg", "%1$s"}), "港.jpg: %1$s");  // arguments are not formats
  for (const char* bad : {"%0$s", "%3$s", "%1s", "%1$", "%1$d", "%12345678901234567890$s", "%1$q"})
    EXPECT_THROW(Format(bad, {"a", "b"}), EConvertError) << bad;
}

TEST(IntToStr, Digits) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(600), "600");
  EXPECT_EQ(IntToStr(-101), "-101");
  // The argument is 64-bit, so INT64_MIN prints whole.
  EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
}

TEST(StrToInt, ReadsDecimalAndHex) {
  struct Case {
    const char* text;
    int value;
  };
  // Leading spaces and a sign are allowed, and hex is written with $ or 0x. "$80000005" fits in 32
  // bits and lands as a negative int, and "-$10" is -16.
  const Case cases[] = {
      {"0", 0},           {"07", 7},          {"59", 59},       {"  12", 12},
      {"+5", 5},          {"-5", -5},         {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},               {"$FF", 255},     {"0x1fffffff", 0x1FFFFFFF},
      {"$80000005", static_cast<int>(0x80000005u)},               {"-$10", -16},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, RefusesWithTheText) {
  // Trailing blanks, signs after $ or 0x, anything past 32 bits and full-width digits are all
  // refused.
  for (const char* text : {"", "   ", "-", "+", "12 ", "1 2", "1.5", "abc", "12abc", "--1", "+-1",
                           "$", "0x", "$-1", "0x+1", "2147483648", "-2147483649", "$100000000",
                           "99999999999999999999", "１２"}) {
    try {
      StrToInt(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + std::string(text) + "' は整数ではありません");
    }
  }
}

TEST(AnsiCompareText, IgnoresCaseOfLatinLetters) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  // A longer text with an equal start compares greater, as with ".BMP " against ".bmp". Characters
  // without a case pair keep their order, so × sorts before ÷ and full-width letters sort after
  // ASCII.
  const Case cases[] = {
      {".JPG ", ".jpg ", 0},
      {".JPEG ", ".Jpeg ", 0},
      {".BMP ", ".bmp", 1},        // the final blank counts
      {".JPG ", ".jpe ", 1},
      {"ＡＢＣ", "ａｂｃ", 0},     // full-width Latin
      {"ÄÖÜÉ", "äöüé", 0},
      {"ΑΒΓ", "αβγ", 0},
      {"ЁЖЯ", "ёжя", 0},
      {"×", "÷", -1},              // not a letter pair
      {"ＡＢＣ", "ABC", 1},         // full-width is not ASCII
      {"", "", 0},
      {"", "a", -1},
      {"a", "B", -1},
      {"画像", "画像", 0},
      {"\xFF" "A", "\xFF" "a", 0},  // stray bytes compare as themselves
  };
  for (const Case& c : cases) {
    const int r = AnsiCompareText(c.a, c.b);
    // Only the sign of the result is fixed, so it is reduced to -1, 0 or 1.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}
