/*
 * Holds the seven colour values of one set, calling OnChange when a setter changes a value and
 * after each copy between sets; ColorToPixel turns any colour into the pixel form.
 */
#include "controls/ShineBtnColors.h"

TShineBtnColors::TShineBtnColors()
    : FColor(clBtnFace),
      FHighlight(clBtnHighlight),
      FShadow(clBtnShadow),
      FDarkShadow(clWindowFrame),
      FGradColor(clBlue),
      FGradVertical(false),
      FGradation(false) {}

// OnChange is emptied as the set goes, so no handler is called on it from here on.
TShineBtnColors::~TShineBtnColors() { OnChange = TNotifyEvent(); }

template <class V>
void TShineBtnColors::Change(V& Field, V Value) {
  // An equal value returns before OnChange, so setting a colour to what it already holds notifies
  // nobody.
  if (Field == Value) return;
  Field = Value;
  OnChange(this);
}

void TShineBtnColors::SetColor(TColor Value) { Change(FColor, Value); }
void TShineBtnColors::SetHighlight(TColor Value) { Change(FHighlight, Value); }
void TShineBtnColors::SetShadow(TColor Value) { Change(FShadow, Value); }
void TShineBtnColors::SetDarkShadow(TColor Value) { Change(FDarkShadow, Value); }
void TShineBtnColors::SetGradColor(TColor Value) { Change(FGradColor, Value); }
void TShineBtnColors::SetGradVertical(bool Value) { Change(FGradVertical, Value); }
void TShineBtnColors::SetGradation(bool Value) { Change(FGradation, Value); }

void TShineBtnColors::CopyValuesTo(TShineBtnColors& Dest) const {
  Dest.FColor = FColor;
  Dest.FHighlight = FHighlight;
  Dest.FShadow = FShadow;
  Dest.FDarkShadow = FDarkShadow;
  Dest.FGradColor = FGradColor;
  Dest.FGradVertical = FGradVertical;
  Dest.FGradation = FGradation;
}

void TShineBtnColors::Assign(const TPersistent* Source) {
  if (const auto* source = dynamic_cast<const TShineBtnColors*>(Source)) source->CopyValuesTo(*this);
  // The base class asks the source to copy itself once more (and tell OnChange), or raises
  // the assign error for a source of another class.
  TPersistent::Assign(Source);
  // Reached only when the base did not raise, so only for a source of this class.
  OnChange(this);
}

void TShineBtnColors::AssignTo(TPersistent* Dest) const {
  auto* dest = dynamic_cast<TShineBtnColors*>(Dest);
  if (dest == nullptr) {
    TPersistent::AssignTo(Dest);
    return;
  }
  CopyValuesTo(*dest);
  // The destination's handler is told, with the destination as Sender.
  dest->OnChange(dest);
}

std::uint32_t ColorToPixel(TColor Color) {
  const TColor rgb = ColorToRGB(Color);
  // Red goes to the top byte: red 255, green 128, blue 0 gives $FF8000.
  return static_cast<std::uint32_t>(GetRValue(rgb)) << 16 | static_cast<std::uint32_t>(GetGValue(rgb)) << 8 |
         static_cast<std::uint32_t>(GetBValue(rgb));
}
