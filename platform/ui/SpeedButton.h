#pragma once
// TSpeedButton: a windowless button with a glyph and a caption. Buttons with the same
// non-zero GroupIndex on one parent form a group: at most one of them is Down, and a button
// going down tells the others with CM_BUTTONPRESSED, broadcast to the parent's controls with
// the group index in WParam and the button in LParam. Receivers read only the sender's Down
// and AllowAllUp, so any control may take part through a temporary TSpeedButton.
#include <cstdint>
#include <memory>

#include "platform/graphics/Bitmap.h"
#include "platform/ui/GraphicControl.h"

enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

class TSpeedButton : public TGraphicControl {
 public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;

  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  bool Down() const { return FDown; }
  // Without a group a button never stays down. In a group without AllowAllUp a Down button
  // is released only by another button of the group going down.
  void SetDown(bool Value);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  // The glyph is shown with its bottom-left pixel's colour left out.
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(const TBitmap* Value) { FGlyph->Assign(Value); }
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);

  TButtonState State() const { return FState; }
  void Click() override;

 protected:
  void Paint() override;
  void Dispatch(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  virtual void CMButtonPressed(TMessage& Message);

 private:
  // Tells the group this button's Down and AllowAllUp.
  void UpdateExclusive();
  void GlyphChanged(TObject* Sender);

  int FGroupIndex = 0;
  bool FDown = false;
  bool FAllowAllUp = false;
  bool FFlat = false;
  int FSpacing = 4;
  std::unique_ptr<TBitmap> FGlyph;
  TButtonState FState = bsUp;
  bool FDragging = false;
  bool FMouseInControl = false;
};
