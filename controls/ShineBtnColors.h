#pragma once
// TShineBtnColors: the face and frame colours of one group of a shine button's looks (the
// button holds one set for the up looks and one for the down looks), and ColorToPixel, the
// form in which the button's pixel work reads colours.
#include <cstdint>

#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/graphics/Color.h"

class TShineBtnColors : public TPersistent {
 public:
  TShineBtnColors();
  ~TShineBtnColors() override;

  // Copies the seven colour values from another set and tells this set's OnChange; a source
  // of any other class raises EConvertError.
  void Assign(const TPersistent* Source) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TColor Highlight() const { return FHighlight; }
  void SetHighlight(TColor Value);
  TColor Shadow() const { return FShadow; }
  void SetShadow(TColor Value);
  TColor DarkShadow() const { return FDarkShadow; }
  void SetDarkShadow(TColor Value);
  TColor GradColor() const { return FGradColor; }
  void SetGradColor(TColor Value);
  bool GradVertical() const { return FGradVertical; }
  void SetGradVertical(bool Value);
  bool Gradation() const { return FGradation; }
  void SetGradation(bool Value);

  // Called with the set as Sender after any change.
  TNotifyEvent OnChange;

 protected:
  void AssignTo(TPersistent* Dest) const override;

 private:
  void CopyValuesTo(TShineBtnColors& Dest) const;
  template <class V>
  void Change(V& Field, V Value);

  TColor FColor;
  TColor FHighlight;
  TColor FShadow;
  TColor FDarkShadow;
  TColor FGradColor;
  bool FGradVertical;
  bool FGradation;
};

// The colour as a 32-bit scan-line pixel reads it: $00RRGGBB (system colours resolved).
std::uint32_t ColorToPixel(TColor Color);
