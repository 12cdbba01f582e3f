/*
 * Tests the text form format. ParseFormText builds a TFormNode tree of objects with names, class
 * names, line-numbered properties and children, and FormTreeToText writes such a tree back.
 * Parsing and writing the sample must reproduce the input byte for byte. QuoteFormString output
 * must parse back to the same bytes. Syntax errors must raise EReadError naming the line, and the
 * Base64 helpers must round-trip and reject malformed text.
 */
#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/streaming/Base64.h"
#include "platform/streaming/FormParser.h"
#include "platform/streaming/FormText.h"

namespace {

// The sample uses one property of each kind: a negative integer, a $ hex integer, an identifier,
// an escaped string, empty and filled sets, a base64 binary block, an include path, an unnamed
// child and nested children.
TEST(FormText, ParsesEveryValueKindAndWritesItBackUnchanged) {
  const std::string text =
      "object Form1: TForm\n"
      "  Left = -12\n"
      "  Color = $00FF00FF\n"
      "  BorderStyle = bsToolWindow\n"
      "  Caption = \"\xE3\x83\xAB\xE3\x83\x93\xE3\x83\x8A \\\"q\\\" \\\\ \\n\\t\\x01\"\n"
      "  Anchors = []\n"
      "  Font.Style = [fsBold, fsItalic]\n"
      "  Picture.Data = binary TBitmap {\n"
      "    QU1CRA==\n"
      "  }\n"
      "  Icon.Data = include TBitmap \"editions/heart/mask.bmp\"\n"
      "  object TTimer\n"
      "    Interval = 20\n"
      "  end\n"
      "  object Panel1: TPanel\n"
      "    object Image1: TImage\n"
      "      Empty.Data = binary TBitmap { }\n"
      "    end\n"
      "  end\n"
      "end\n";
  TFormNode root = ParseFormText(text);
  EXPECT_EQ(root.Name, "Form1");
  // Dotted names such as Font.Style and Icon.Data count as single properties, giving 8 on the
  // root.
  ASSERT_EQ(root.Properties.size(), 8u);
  EXPECT_EQ(root.Properties[0].Value.Integer, -12);
  EXPECT_EQ(root.Properties[1].Value.Integer, 0xFF00FF);
  EXPECT_EQ(root.Properties[3].Value.Text, "\xE3\x83\xAB\xE3\x83\x93\xE3\x83\x8A \"q\" \\ \n\t\x01");
  EXPECT_EQ(root.Properties[5].Value.Items, (std::vector<std::string>{"fsBold", "fsItalic"}));
  // The binary block's text is stored decoded in Bytes, and the property's Line is the 1-based
  // line where it starts.
  EXPECT_EQ(root.Properties[6].Value.Bytes, "AMBD");
  EXPECT_EQ(root.Properties[6].Line, 8);
  EXPECT_EQ(root.Properties[7].Value.Items.at(0), "editions/heart/mask.bmp");
  ASSERT_EQ(root.Children.size(), 2u);
  EXPECT_EQ(root.Children[0].Name, "");
  EXPECT_EQ(root.Children[0].ClassName, "TTimer");
  EXPECT_EQ(root.Children[1].Children.at(0).Line, 16);
  // Writing the tree back must reproduce the input exactly, so the indentation, escapes and block
  // layout in the sample are the writer's own format.
  EXPECT_EQ(FormTreeToText(root), text);
}

TEST(FormText, CommentsAndBlankLinesAreSkippedAndLinesStillCount) {
  TFormNode root = ParseFormText("// window\n\nobject A: TX // tail\n  // note\n  Left = 1\nend");
  EXPECT_EQ(root.Properties.at(0).Line, 5);
}

TEST(FormText, QuotedStringsKeepEveryByte) {
  const std::string cases[] = {
      "",
      "plain",
      "\xE4\xBF\x9D\xE5\xAD\x98",          // valid UTF-8 stays raw
      std::string("nul\0byte", 8),          // control characters become escapes
      "\xFF\xFE lone bytes \x80",           // bytes that are no UTF-8 keep their value
      "\xED\xA0\x80 surrogate, \xC0\xAF overlong",
      "\r\n\t\"\\\x7F",
  };
  // The parser rejects raw control characters and invalid UTF-8 inside quotes, so QuoteFormString
  // must express those bytes as escapes that parse back to the same bytes.
  for (const std::string& s : cases) {
    TFormNode root = ParseFormText("object A: TX\n  S = " + QuoteFormString(s) + "\nend\n");
    EXPECT_EQ(root.Properties.at(0).Value.Text, s) << QuoteFormString(s);
  }
  TFormNode escaped = ParseFormText("object A: TX\n  S = \"\\u{FF5E}\\u{1F0A1}\"\nend");
  EXPECT_EQ(escaped.Properties.at(0).Value.Text, "\xEF\xBD\x9E\xF0\x9F\x82\xA1");
}

TEST(FormText, IntegersCoverTheWholeSixtyFourBitRange) {
  // Decimal and $ hex integers reach both ends of int64, INT64_MIN included.
  TFormNode root = ParseFormText(
      "object A: TX\n a = 9223372036854775807\n b = -9223372036854775808\n c = $7FFFFFFFFFFFFFFF\nend");
  EXPECT_EQ(root.Properties[0].Value.Integer, INT64_MAX);
  EXPECT_EQ(root.Properties[1].Value.Integer, INT64_MIN);
  EXPECT_EQ(root.Properties[2].Value.Integer, INT64_MAX);
}

TEST(FormText, SyntaxErrorsNameTheirLine) {
  struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "line 1: expected 'object'"},
      {"object A: TX\n  Left = 1\n", "line 1: object A has no 'end'"},
      {"object A: TX\n  Left 1\nend", "line 2, property Left: expected '='"},
      {"object A: TX\n  Left =\nend", "line 3, property Left: expected a value"},
      {"object A: TX\n  Caption = \"open\nend", "line 2: unterminated string"},
      {"object A: TX\n  Caption = \"\\q\"\nend", "line 2: unknown escape \\q"},
      {"object A: TX\n  Caption = \"\\u{D800}\"\nend", "line 2: \\u is no Unicode scalar value"},
      {"object A: TX\n  Caption = \"\xC3\"\nend", "line 2: string is not valid UTF-8"},
      {"object A: TX\n  Caption = \"tab\there\"\nend", "line 2: control character in a string"},
      {"object A: TX\n  Left = 99999999999999999999\nend", "line 2: integer out of range"},
      {"object A: TX\n  Left = 12px\nend", "line 2: malformed number"},
      {"object A: TX\n  Left = -\nend", "line 2: malformed number"},
      {"object A: TX\n  Anchors = [akLeft akTop]\nend", "line 2, property Anchors: expected ','"},
      {"object A: TX\n  Data = binary TBitmap {\n  QU1C*A==\n  }\nend", "line 2: binary block is not valid base64"},
      {"object A: TX\n  Data = binary TBitmap {\n  QU1C\n", "line 2: binary block without its closing '}'"},
      {"object A: TX\n  Data = include TBitmap mask.bmp\nend", "line 2, property Data: expected the file's path"},
      {"object A: TX\n  Left = 1 @\nend", "line 2: unexpected character '@'"},
      {"object A: TX\nend\nend", "line 3: text after the root object's end"},
      {"object A: TX\n  Font. = 1\nend", "line 2, property Font.: expected a property name after '.'"},
  };
  // Each expected message only has to occur somewhere in the error text. A missing 'end' reports
  // the object's line, and a missing value reports the line where the parser found the next token.
  for (const auto& c : cases) {
    try {
      ParseFormText(c.text);
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const EReadError& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message() << "\nexpected: " << c.message;
    }
  }
}

TEST(FormText, DeepNestingIsRefusedInsteadOfExhaustingTheStack) {
  std::string text;
  // 100000 nested objects with no 'end' must be refused with EReadError, not crash the parser.
  for (int i = 0; i < 100000; ++i) text += "object TX\n";
  EXPECT_THROW(ParseFormText(text), EReadError);
}

TEST(Base64, RoundTripsEveryTailLengthAndRejectsMalformedText) {
  // Inputs of length 0 to 4 cover every padding case of the encoding.
  for (std::string s : {"", "a", "ab", "abc", "abcd", "\xFF\x00\x80"}) {
    auto decoded = pipsnip::detail::Base64Decode(pipsnip::detail::Base64Encode(s));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, s);
  }
  EXPECT_EQ(pipsnip::detail::Base64Encode("abcd"), "YWJjZA==");
  // The decoder skips spaces and newlines between groups. The bad inputs cover wrong or excess
  // padding, truncation, padding in the middle, a foreign character and a lone '='.
  EXPECT_EQ(*pipsnip::detail::Base64Decode(" YWJj\n ZA==\n"), "abcd");
  for (const char* bad : {"YWJjZA=", "YWJjZ", "YW=J", "YWJjZA===", "YWJ$", "=", "YR=="}) {
    EXPECT_FALSE(pipsnip::detail::Base64Decode(bad)) << bad;
  }
}

}  // namespace
