#include "platform/graphics/CanvasStateSaver.h"

#include "platform/graphics/Canvas.h"

TCanvasStateSaver::TCanvasStateSaver(TCanvas& canvas) : FCanvas(canvas) {
  FPen.Assign(canvas.Pen());
  FBrush.Assign(canvas.Brush());
  FFont.Assign(canvas.Font());
}

// Assigning between tools of one class copies values only and cannot fail.
TCanvasStateSaver::~TCanvasStateSaver() {
  FCanvas.SetPen(&FPen);
  FCanvas.SetBrush(&FBrush);
  FCanvas.SetFont(&FFont);
}
