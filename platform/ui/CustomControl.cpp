/*
 * Gives a windowed control its own canvas and routes painting to Paint, with the canvas bound only
 * for that paint.
 */
#include "platform/ui/CustomControl.h"

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TCustomControl::~TCustomControl() = default;

void TCustomControl::Paint() {}

void TCustomControl::PaintWindow(HDC DC) {
  TCanvasPaintScope bound(*FCanvas, DC);
  Paint();
}
