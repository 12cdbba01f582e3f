/*
 * Turns form text into a TFormNode tree. TLexer cuts the text into identifiers, integers, decoded
 * strings and one-character symbols while counting lines. TParser, always one token ahead,
 * descends recursively through nested object ... end blocks, their dotted property names and their
 * values. Binary blocks are the exception: once the parser sees '{', it has the lexer read the raw
 * base64 up to '}' itself. Every error goes through ThrowReadError with the line of the offending
 * text and, where known, the property name.
 */
#include "platform/streaming/FormParser.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "platform/streaming/Base64.h"
#include "platform/streaming/Utf8.h"
#include "platform/streaming/FormError.h"

using pipsnip::detail::ThrowReadError;

namespace {

// Deeper nesting than any window needs is refused before it can exhaust the stack.
constexpr int kMaxDepth = 64;

// tkEnd is both a token's default and what Next returns once the text is used up.
enum TTokenKind { tkEnd, tkIdent, tkInteger, tkString, tkSymbol };

struct TToken {
  TTokenKind Kind = tkEnd;
  std::string Text;  // identifier, decoded string, or the symbol character
  std::int64_t Integer = 0;
  // Set when the literal was written with '$'; the parser copies it into the value.
  bool Hex = false;
  // The line the token starts on, taken after blanks and comments are skipped.
  int Line = 1;
};

// ASCII only: a byte above 0x7F never starts an identifier, so outside a string it is reported as
// an unexpected byte.
bool IsIdentStart(char c) { return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

// Returns -1 for a non-hex character; callers test for a negative result.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The caller has already rejected surrogates and values above 0x10FFFF. Example: U+00E9 gives
// 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}


class TLexer {
 public:
  explicit TLexer(std::string_view text) : text_(text) {}

  int Line() const { return line_; }

  TToken Next() {
    SkipBlanks();
    TToken t;
    t.Line = line_;
    if (pos_ >= text_.size()) return t;
    char c = text_[pos_];
    if (IsIdentStart(c)) {
      std::size_t start = pos_;
      while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
      t.Kind = tkIdent;
      t.Text = std::string(text_.substr(start, pos_ - start));
    } else if ((c >= '0' && c <= '9') || c == '$' || c == '-') {
      t.Kind = tkInteger;
      // Looks for '$' in the first two characters, so that both $1F and -$1F count as hex.
      t.Hex = text_.substr(pos_, 2).find('$') != std::string_view::npos;
      t.Integer = ReadInteger();
    } else if (c == '"') {
      t.Kind = tkString;
      t.Text = ReadString();
    } else if (c == ':' || c == '=' || c == '.' || c == ',' || c == '[' || c == ']' || c == '{') {
      ++pos_;
      t.Kind = tkSymbol;
      t.Text = std::string(1, c);
    } else {
      ThrowReadError(line_, {}, Printable(c));
    }
    return t;
  }

  // The base64 text up to the closing '}', decoded; the lexer stands after the '}'.
  std::string ReadBinaryBody() {
    // Entered with pos_ just past the '{' that Next returned. Newlines inside the body are still
    // counted, so tokens after it keep correct line numbers. Errors name the line where the body
    // began.
    std::size_t start = pos_;
    int startLine = line_;
    while (pos_ < text_.size() && text_[pos_] != '}') {
      if (text_[pos_] == '\n') ++line_;
      ++pos_;
    }
    if (pos_ >= text_.size()) ThrowReadError(startLine, {}, "binary block without its closing '}'");
    auto bytes = pipsnip::detail::Base64Decode(text_.substr(start, pos_ - start));
    // Steps past '}' before checking the decoded result, so the lexer stands after the block even
    // on the error path.
    ++pos_;
    if (!bytes) ThrowReadError(startLine, {}, "binary block is not valid base64");
    return *bytes;
  }

 private:
  // Visible ASCII is quoted as itself; any other byte is shown in hex, e.g. 0xC3 as "unexpected
  // byte $C3", so the message stays printable.
  std::string Printable(char c) const {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7F) return std::string("unexpected character '") + c + "'";
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", u);
    return std::string("unexpected byte $") + buf;
  }

  void SkipBlanks() {
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == '\n') {
        ++line_, ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        break;
      }
    }
  }

  std::int64_t ReadInteger() {
    bool negative = text_[pos_] == '-';
    if (negative) ++pos_;
    bool hex = pos_ < text_.size() && text_[pos_] == '$';
    if (hex) ++pos_;
    const std::uint64_t base = hex ? 16 : 10;
    // The magnitude may reach 2^63 only for a negative number.
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    std::uint64_t value = 0;
    std::size_t digits = 0;
    while (pos_ < text_.size()) {
      int d = hex ? HexDigit(text_[pos_]) : (text_[pos_] >= '0' && text_[pos_] <= '9' ? text_[pos_] - '0' : -1);
      if (d < 0) break;
      // Example: "-9223372036854775808" reaches exactly 2^63 and is accepted, while the same
      // digits without '-' throw.
      if (value > (limit - static_cast<std::uint64_t>(d)) / base) ThrowReadError(line_, {}, "integer out of range");
      value = value * base + static_cast<std::uint64_t>(d);
      ++digits, ++pos_;
    }
    // Rejects a lone '-' or '$', and digits that run into an identifier such as 12px or $1G,
    // instead of splitting them into two tokens.
    if (digits == 0 || (pos_ < text_.size() && IsIdentChar(text_[pos_])))
      ThrowReadError(line_, {}, "malformed number");
    if (!negative) return static_cast<std::int64_t>(value);
    // Negating 2^63 as int64 would overflow, so that one magnitude maps straight to the minimum.
    return value == (std::uint64_t{1} << 63) ? std::numeric_limits<std::int64_t>::min()
                                             : -static_cast<std::int64_t>(value);
  }

  // A string must close on its own line. Control bytes must be written as escapes, and bytes above
  // 0x7F must form a whole UTF-8 sequence, which is copied unchanged.
  std::string ReadString() {
    ++pos_;  // opening quote
    std::string out;
    for (;;) {
      if (pos_ >= text_.size() || text_[pos_] == '\n') ThrowReadError(line_, {}, "unterminated string");
      char c = text_[pos_];
      unsigned char u = static_cast<unsigned char>(c);
      if (c == '"') {
        ++pos_;
        return out;
      }
      if (c == '\\') {
        ReadEscape(out);
      } else if (u < 0x20 || u == 0x7F) {
        ThrowReadError(line_, {}, "control character in a string; write it as an escape");
      } else if (u < 0x80) {
        out += c;
        ++pos_;
      } else {
        // A length of 0 is treated as invalid UTF-8.
        std::size_t n = pipsnip::detail::Utf8SequenceLength(text_, pos_);
        if (n == 0) ThrowReadError(line_, {}, "string is not valid UTF-8");
        out.append(text_.substr(pos_, n));
        pos_ += n;
      }
    }
  }

  void ReadEscape(std::string& out) {
    ++pos_;
    if (pos_ >= text_.size()) ThrowReadError(line_, {}, "unterminated string");
    char e = text_[pos_++];
    switch (e) {
      case '\\': out += '\\'; return;
      case '"': out += '"'; return;
      case 'n': out += '\n'; return;
      case 'r': out += '\r'; return;
      case 't': out += '\t'; return;
      // \x adds exactly one raw byte, with no UTF-8 check: \xC3 gives the byte 0xC3.
      case 'x': {
        int hi = pos_ < text_.size() ? HexDigit(text_[pos_]) : -1;
        int lo = pos_ + 1 < text_.size() ? HexDigit(text_[pos_ + 1]) : -1;
        if (hi < 0 || lo < 0) ThrowReadError(line_, {}, "\\x needs two hex digits");
        out += static_cast<char>(hi << 4 | lo);
        pos_ += 2;
        return;
      }
      case 'u': {
        if (pos_ >= text_.size() || text_[pos_] != '{') ThrowReadError(line_, {}, "\\u needs {hex digits}");
        ++pos_;
        std::uint32_t cp = 0;
        int digits = 0;
        while (pos_ < text_.size() && HexDigit(text_[pos_]) >= 0 && digits < 6) {
          cp = cp << 4 | static_cast<std::uint32_t>(HexDigit(text_[pos_++]));
          ++digits;
        }
        if (digits == 0 || pos_ >= text_.size() || text_[pos_] != '}')
          ThrowReadError(line_, {}, "\\u needs {hex digits}");
        ++pos_;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ThrowReadError(line_, {}, "\\u is no Unicode scalar value");
        AppendUtf8(out, cp);
        return;
      }
      default:
        // The escape character is quoted only when it is a letter, a digit or '_', and otherwise
        // shown as '?', keeping the message printable.
        ThrowReadError(line_, {}, std::string("unknown escape \\") + (IsIdentChar(e) ? std::string(1, e) : "?"));
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// Holds the current token in tok_; the constructor reads the first token, so every method looks at
// a token not yet consumed.
class TParser {
 public:
  explicit TParser(std::string_view text) : lexer_(text) { Advance(); }

  // The text must hold exactly one root object, with nothing but blanks and comments after its
  // end.
  TFormNode ParseRoot() {
    TFormNode root = ParseObject(0);
    if (tok_.Kind != tkEnd) ThrowReadError(tok_.Line, {}, "text after the root object's end");
    return root;
  }

 private:
  void Advance() { tok_ = lexer_.Next(); }

  bool IsSymbol(char c) const { return tok_.Kind == tkSymbol && tok_.Text[0] == c; }
  bool IsKeyword(const char* word) const { return tok_.Kind == tkIdent && tok_.Text == word; }

  std::string ExpectIdent(const char* what, const std::string& property = {}) {
    if (tok_.Kind != tkIdent) ThrowReadError(tok_.Line, property, std::string("expected ") + what);
    std::string s = tok_.Text;
    Advance();
    return s;
  }

  void ExpectSymbol(char c, const std::string& property = {}) {
    if (!IsSymbol(c)) ThrowReadError(tok_.Line, property, std::string("expected '") + c + "'");
    Advance();
  }

  // The header is either "object Name: Class" or "object Class", which leaves Name empty. The root
  // has depth 0, so nesting stops with an error at 64 levels. Properties and child objects may
  // interleave; each goes to its own list in reading order.
  TFormNode ParseObject(int depth) {
    if (depth >= kMaxDepth) ThrowReadError(tok_.Line, {}, "objects nested too deeply");
    TFormNode node;
    node.Line = tok_.Line;
    if (!IsKeyword("object")) ThrowReadError(tok_.Line, {}, "expected 'object'");
    Advance();
    std::string first = ExpectIdent("a component name or class");
    if (IsSymbol(':')) {
      Advance();
      node.Name = std::move(first);
      node.ClassName = ExpectIdent("a class name");
    } else {
      node.ClassName = std::move(first);
    }
    for (;;) {
      // Reports the line of the unclosed object's header, not the end of the text.
      if (tok_.Kind == tkEnd) ThrowReadError(node.Line, {}, "object " + node.Name + " has no 'end'");
      if (IsKeyword("end")) {
        Advance();
        return node;
      }
      if (IsKeyword("object")) {
        node.Children.push_back(ParseObject(depth + 1));
      } else {
        node.Properties.push_back(ParseProperty());
      }
    }
  }

  TFormProperty ParseProperty() {
    TFormProperty p;
    p.Line = tok_.Line;
    p.Name = ExpectIdent("a property name, 'object' or 'end'");
    // Dotted names are joined, e.g. Font.Name, and the joined name so far is the property named in
    // errors.
    while (IsSymbol('.')) {
      Advance();
      p.Name += '.';
      p.Name += ExpectIdent("a property name after '.'", p.Name);
    }
    ExpectSymbol('=', p.Name);
    p.Value = ParseValue(p.Name);
    return p;
  }

  TFormValue ParseValue(const std::string& property) {
    TFormValue v;
    switch (tok_.Kind) {
      case tkInteger:
        v.Kind = TFormValue::fvInteger;
        v.Integer = tok_.Integer;
        v.Hex = tok_.Hex;
        Advance();
        return v;
      case tkString:
        v.Kind = TFormValue::fvString;
        v.Text = tok_.Text;
        Advance();
        return v;
      case tkIdent:
        // A forgotten value must not swallow the object's end.
        if (tok_.Text == "end" || tok_.Text == "object") break;
        // Form: binary Class { base64 }. By the time '{' is the current token, the lexer already
        // stands just past it.
        if (tok_.Text == "binary") {
          Advance();
          v.Kind = TFormValue::fvBinary;
          v.Text = ExpectIdent("the graphic's class name", property);
          if (!IsSymbol('{')) ThrowReadError(tok_.Line, property, "expected '{'");
          // The block's body is read by the lexer itself: base64 is no token sequence.
          v.Bytes = lexer_.ReadBinaryBody();
          // Replaces the '{' token with the first token after the closing '}'.
          Advance();
          return v;
        }
        // Form: include Class "path". The path goes into Items for ResolveFormIncludes to replace
        // later.
        if (tok_.Text == "include") {
          Advance();
          v.Kind = TFormValue::fvInclude;
          v.Text = ExpectIdent("the graphic's class name", property);
          if (tok_.Kind != tkString) ThrowReadError(tok_.Line, property, "expected the file's path as a string");
          v.Items.push_back(tok_.Text);
          Advance();
          return v;
        }
        // Any other identifier is kept as a bare identifier value; its meaning is left to the
        // reader of the tree.
        v.Kind = TFormValue::fvIdent;
        v.Text = tok_.Text;
        Advance();
        return v;
      case tkSymbol:
        // Either [] or identifiers separated by commas. A trailing comma fails, because an
        // identifier must follow each ','.
        if (IsSymbol('[')) {
          Advance();
          v.Kind = TFormValue::fvSet;
          if (IsSymbol(']')) {
            Advance();
            return v;
          }
          for (;;) {
            v.Items.push_back(ExpectIdent("a set member", property));
            if (IsSymbol(']')) {
              Advance();
              return v;
            }
            ExpectSymbol(',', property);
          }
        }
        // Any other symbol, like the end of the text, falls through to the error below.
        break;
      case tkEnd:
        break;
    }
    ThrowReadError(tok_.Line, property, "expected a value");
  }

  TLexer lexer_;
  TToken tok_;
};

}  // namespace

// The returned tree owns copies of its strings and bytes, so text only needs to outlive this call.
// Raises EReadError on the first error.
TFormNode ParseFormText(std::string_view text) { return TParser(text).ParseRoot(); }
