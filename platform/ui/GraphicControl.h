#pragma once
// TGraphicControl: a control without a window, painted by its parent after the parent's own
// face, in Controls order. Its Canvas draws on the parent's window at the control's origin.
#include <memory>

#include "platform/ui/Control.h"
#include "platform/ui/ControlCanvas.h"

class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;

  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  // Draws the control on Canvas; the default draws nothing.
  virtual void Paint();
  void Dispatch(TMessage& Message) override;

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};
