#pragma once
// A canvas that draws on what a control shows, outside painting: a windowed control's
// client area, or a windowless control's rectangle on its parent. The context is made on
// first use and dropped whenever windows move, so that it never draws with a stale clip.
#include "platform/graphics/Canvas.h"

class TControl;

class TControlCanvas : public TCanvas {
 public:
  explicit TControlCanvas(TControl* control) : FControl(control) {}
  ~TControlCanvas() override;

  TControl* Control() const { return FControl; }
  // Forgets the context; the next drawing makes a fresh one.
  void FreeContext();

 protected:
  void CreateHandle() override;

 private:
  TControl* FControl;
  bool FTracked = false;
};

// Holds a canvas locked and bound to a paint context for the life of a scope.
class TCanvasPaintScope {
 public:
  TCanvasPaintScope(TCanvas& canvas, HDC dc) : FCanvas(canvas) {
    FCanvas.Lock();
    FCanvas.SetHandle(dc);
  }
  ~TCanvasPaintScope() {
    FCanvas.SetHandle(nullptr);
    FCanvas.Unlock();
  }
  TCanvasPaintScope(const TCanvasPaintScope&) = delete;
  TCanvasPaintScope& operator=(const TCanvasPaintScope&) = delete;

 private:
  TCanvas& FCanvas;
};
