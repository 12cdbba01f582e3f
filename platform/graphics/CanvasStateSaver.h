#pragma once
// Saves a canvas's pen, brush and font for a scope and puts them back when the scope ends,
// also when an exception leaves it. Drawing helpers that change the canvas's tools for a
// moment hold one instead of restoring by hand.
#include "platform/graphics/Brush.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"

class TCanvas;

class TCanvasStateSaver {
 public:
  explicit TCanvasStateSaver(TCanvas& canvas);
  ~TCanvasStateSaver();
  TCanvasStateSaver(const TCanvasStateSaver&) = delete;
  TCanvasStateSaver& operator=(const TCanvasStateSaver&) = delete;

 private:
  TCanvas& FCanvas;
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
};
