/*
 * Describes a font's face and size, keeping the height in pixels and deriving the point size from
 * it at PixelsPerInch. Each setter writes through Store and calls Changed only on a real change.
 * Changed drops the cached resolved face and fires OnChange.
 */
#include "platform/graphics/Font.h"

#include <cstdint>

namespace {

// a * b / c rounded half away from zero, as the classic MulDiv.
int MulDiv(int a, int b, int c) {
  // The product is taken in 64 bits so that large values cannot overflow before the division.
  std::int64_t product = static_cast<std::int64_t>(a) * b;
  bool negative = (product < 0) != (c < 0);
  std::int64_t n = product < 0 ? -product : product;
  std::int64_t d = c < 0 ? -static_cast<std::int64_t>(c) : c;
  // Adding half the divisor rounds: MulDiv(8, 96, 72) is (768 + 36) / 72 = 11, so the default
  // height is -11, and Size gives back (792 + 48) / 96 = 8.
  std::int64_t q = (n + d / 2) / d;
  return static_cast<int>(negative ? -q : q);
}

// Stores a new value; false when it equals the old one, so that nothing is notified.
template <class T>
bool Store(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

TFont::TFont() : FHeight(-MulDiv(8, PixelsPerInch, 72)) {}

TFont::~TFont() = default;

void TFont::SetName(const std::string& value) {
  if (Store(FName, value)) Changed();
}

void TFont::SetHeight(int value) {
  if (Store(FHeight, value)) Changed();
}

int TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch); }

void TFont::SetSize(int value) { SetHeight(-MulDiv(value, PixelsPerInch, 72)); }

void TFont::SetStyle(TFontStyles value) {
  if (Store(FStyle, value)) Changed();
}

void TFont::SetColor(TColor value) {
  if (Store(FColor, value)) Changed();
}

void TFont::SetCharset(TFontCharset value) {
  if (Store(FCharset, value)) Changed();
}

void TFont::SetPitch(TFontPitch value) {
  if (Store(FPitch, value)) Changed();
}

void TFont::Assign(const TPersistent* source) {
  auto* font = dynamic_cast<const TFont*>(source);
  if (font == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Self-assignment and an equal font both return without notifying.
  if (font == this) return;
  bool same = FName == font->FName && FHeight == font->FHeight && FStyle == font->FStyle &&
              FColor == font->FColor && FCharset == font->FCharset && FPitch == font->FPitch;
  if (same) return;
  FName = font->FName;
  FHeight = font->FHeight;
  FStyle = font->FStyle;
  FColor = font->FColor;
  FCharset = font->FCharset;
  FPitch = font->FPitch;
  Changed();
}

void TFont::Changed() {
  FResolved = nullptr;
  OnChange(this);
}
