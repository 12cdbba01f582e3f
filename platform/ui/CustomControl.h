#pragma once
// TCustomControl: a windowed control that paints itself on its own Canvas. PaintWindow binds
// the canvas to the paint context and calls Paint; a WM_PAINT whose WParam is a device
// context paints into that context instead of the window.
#include <memory>

#include "platform/ui/ControlCanvas.h"
#include "platform/ui/WinControl.h"

class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;

  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  // Draws the control's face on Canvas; the default draws nothing.
  virtual void Paint();
  void PaintWindow(HDC DC) override;

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};
