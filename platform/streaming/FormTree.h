#pragma once
// Form data as parsed text: a tree of objects with their properties, before any component
// exists. The parser builds it, the writer fills it from components, and the text writer
// turns it back into text.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/streaming/FormBytes.h"

struct TFormValue {
  enum TKind {
    fvInteger,  // 12, -12, $FF00FF
    fvIdent,    // bsToolWindow, True, clWhite, FormCreate, Image1
    fvString,   // "UTF-8 text"
    fvSet,      // [akLeft, akTop]
    fvBinary,   // binary TBitmap { base64 }
    fvInclude,  // include TBitmap "path", replaced by fvBinary at build time
  };
  TKind Kind = fvInteger;
  std::int64_t Integer = 0;
  bool Hex = false;  // the integer is written in hex ($00FF00FF), as colours are
  // The identifier, the string, the binary block's class name or the include's class name.
  std::string Text;
  // Set members, or the include's path as the only item.
  std::vector<std::string> Items;
  // The binary block's bytes.
  TFormBytes Bytes;

  friend bool operator==(const TFormValue&, const TFormValue&) = default;
};

struct TFormProperty {
  std::string Name;  // possibly dotted: Font.Name, Picture.Data
  TFormValue Value;
  int Line = 0;
};

struct TFormNode {
  std::string Name;
  std::string ClassName;
  int Line = 0;
  std::vector<TFormProperty> Properties;
  std::vector<TFormNode> Children;
};
