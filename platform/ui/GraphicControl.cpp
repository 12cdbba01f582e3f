#include "platform/ui/GraphicControl.h"

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Paint() {}

void TGraphicControl::Dispatch(TMessage& Message) {
  if (Message.Msg != WM_PAINT || Message.WParam == 0) {
    TControl::Dispatch(Message);
    return;
  }
  // The parent hands over a context at our origin, clipped to our rectangle.
  TCanvasPaintScope bound(*FCanvas, MessageDC(Message));
  Paint();
}
