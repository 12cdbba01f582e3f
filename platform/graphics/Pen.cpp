/*
 * Each pen setter stores a new value and fires OnChange only when the value differs. Assign copies
 * all four fields from another pen and fires once.
 */
#include "platform/graphics/Pen.h"

#include <algorithm>

void TPen::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  Changed();
}

void TPen::SetWidth(int value) {
  // The clamp comes before the comparison, so setting 0 on a pen of width 1 fires nothing.
  value = std::max(value, 1);
  if (value == FWidth) return;
  FWidth = value;
  Changed();
}

void TPen::SetStyle(TPenStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  Changed();
}

void TPen::SetMode(TPenMode value) {
  if (value == FMode) return;
  FMode = value;
  Changed();
}

void TPen::Assign(const TPersistent* source) {
  if (const auto* pen = dynamic_cast<const TPen*>(source)) {
    FColor = pen->FColor;
    FWidth = pen->FWidth;
    FStyle = pen->FStyle;
    FMode = pen->FMode;
    Changed();
    return;
  }
  // Sources that are not pens go to the base class.
  TPersistent::Assign(source);
}
