/*
 * Turns a TFormNode tree into indented form-data text. FormTreeToText starts AppendNode at the
 * root with no indent. AppendNode writes the object header, then each property through
 * AppendValue, then each child two spaces deeper, and closes with end. AppendValue picks the text
 * by the value's kind and quotes strings and include paths through QuoteFormString.
 */
#include "platform/streaming/FormText.h"

#include <cstdio>

#include "platform/streaming/Base64.h"
#include "platform/streaming/Utf8.h"

namespace {

constexpr std::size_t kBase64LineLength = 76;


void AppendValue(std::string& out, const TFormValue& v, const std::string& indent) {
  switch (v.Kind) {
    case TFormValue::fvInteger:
      // Only a non-negative hex-flagged integer takes the $ form, padded to at least eight digits,
      // so 255 becomes $000000FF; a negative one is written in decimal.
      if (v.Hex && v.Integer >= 0) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "$%08llX", static_cast<unsigned long long>(v.Integer));
        out += buf;
      } else {
        out += std::to_string(v.Integer);
      }
      break;
    case TFormValue::fvIdent:
      out += v.Text;
      break;
    case TFormValue::fvString:
      out += QuoteFormString(v.Text);
      break;
    case TFormValue::fvSet:
      out += '[';
      for (std::size_t i = 0; i < v.Items.size(); ++i) {
        if (i > 0) out += ", ";
        out += v.Items[i];
      }
      out += ']';
      break;
    case TFormValue::fvBinary: {
      out += "binary " + v.Text + " {";
      std::string data = pipsnip::detail::Base64Encode(v.Bytes.View());
      // The base64 text is cut into 76-character lines, each indented two spaces past the
      // property: 100 bytes give 136 characters, written as lines of 76 and 60.
      for (std::size_t i = 0; i < data.size(); i += kBase64LineLength) {
        out += '\n' + indent + "  ";
        out.append(data, i, kBase64LineLength);
      }
      // An empty block closes on its own header line as { }.
      out += data.empty() ? " }" : '\n' + indent + "}";
      break;
    }
    case TFormValue::fvInclude:
      out += "include " + v.Text + " " + QuoteFormString(v.Items.empty() ? std::string() : v.Items[0]);
      break;
  }
}

void AppendNode(std::string& out, const TFormNode& node, const std::string& indent) {
  out += indent + "object ";
  out += node.Name.empty() ? node.ClassName : node.Name + ": " + node.ClassName;
  out += '\n';
  const std::string inner = indent + "  ";
  for (const TFormProperty& p : node.Properties) {
    out += inner + p.Name + " = ";
    AppendValue(out, p.Value, inner);
    out += '\n';
  }
  for (const TFormNode& child : node.Children) AppendNode(out, child, inner);
  out += indent + "end\n";
}

}  // namespace

std::string QuoteFormString(const std::string& s) {
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else if (std::size_t n = c >= 0x80 ? pipsnip::detail::Utf8SequenceLength(s, i) : 0; n > 0) {
      out.append(s, i, n);
      i += n;
      continue;
    } else {
      // Control characters and bytes that are no UTF-8 keep their exact value.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
    ++i;
  }
  return out + '"';
}

std::string FormTreeToText(const TFormNode& root) {
  std::string out;
  AppendNode(out, root, "");
  return out;
}
