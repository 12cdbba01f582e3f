#pragma once
// Fonts: what a canvas draws text with. A TFont only describes the face; the face is found
// and its glyphs rasterised on first use (see TextLayout.h).
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/graphics/Color.h"

namespace pipsnip::detail {
class ResolvedFont;
}

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of font styles.
class TFontStyles {
 public:
  constexpr TFontStyles() = default;
  constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
    for (TFontStyle s : styles) bits_ |= Bit(s);
  }
  constexpr bool Contains(TFontStyle s) const { return (bits_ & Bit(s)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TFontStyles& operator<<(TFontStyle s) { bits_ |= Bit(s); return *this; }
  constexpr TFontStyles& operator>>(TFontStyle s) {
    bits_ = static_cast<std::uint8_t>(bits_ & ~Bit(s));
    return *this;
  }
  friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

 private:
  static constexpr std::uint8_t Bit(TFontStyle s) { return static_cast<std::uint8_t>(1u << s); }
  std::uint8_t bits_ = 0;
};

enum TFontPitch { fpDefault, fpVariable, fpFixed };

using TFontCharset = std::uint8_t;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SYMBOL_CHARSET = 2;
inline constexpr TFontCharset SHIFTJIS_CHARSET = 128;
inline constexpr TFontCharset HANGEUL_CHARSET = 129;
inline constexpr TFontCharset GB2312_CHARSET = 134;
inline constexpr TFontCharset CHINESEBIG5_CHARSET = 136;
inline constexpr TFontCharset OEM_CHARSET = 255;

class TFont : public TPersistent {
 public:
  // Font sizes are points at this resolution.
  static constexpr int PixelsPerInch = 96;
  static constexpr const char* DefaultName = "Tahoma";

  TFont();
  ~TFont() override;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& value);
  // Negative: the character height in pixels; positive: the cell height (character plus
  // internal leading).
  int Height() const { return FHeight; }
  void SetHeight(int value);
  int Size() const;
  void SetSize(int value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch value);

  void Assign(const TPersistent* source) override;

  // Fired once after every change of a property to a different value.
  TNotifyEvent OnChange;

  // The face, size and glyph cache this font draws with; found on first use and kept until
  // the font changes. Part of the text library (text/FontLibrary.cpp).
  pipsnip::detail::ResolvedFont& Resolved() const;

 private:
  void Changed();

  std::string FName = DefaultName;
  int FHeight;
  TFontStyles FStyle;
  TColor FColor = clWindowText;
  TFontCharset FCharset = DEFAULT_CHARSET;
  TFontPitch FPitch = fpDefault;
  mutable pipsnip::detail::ResolvedFont* FResolved = nullptr;
};
