#pragma once
// TButton: a windowed push button. A left press shows it pushed in while the pointer stays
// on it; releasing on it clicks.
#include "platform/ui/CustomControl.h"

class TButton : public TCustomControl {
 public:
  explicit TButton(TComponent* AOwner);

  bool Pressed() const { return FPressed && FPointerInside; }

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMTextChanged(TMessage& Message) override;

 private:
  bool FPressed = false;
  bool FPointerInside = false;
};
