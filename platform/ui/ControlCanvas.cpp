/*
 * Makes and drops the drawing context of a control canvas. The canvas is registered with the
 * window manager only when the manager prepared a context for the control, and unregistered when
 * that context or the canvas goes.
 */
#include "platform/ui/ControlCanvas.h"

#include "platform/ui/Application.h"
#include "platform/ui/WindowManager.h"

TControlCanvas::~TControlCanvas() {
  if (FTracked && Application != nullptr) Application->WindowManager().UntrackCanvas(this);
}

void TControlCanvas::FreeContext() {
  if (FTracked && Application != nullptr) Application->WindowManager().UntrackCanvas(this);
  FTracked = false;
  // Resetting the context and clearing the handle leaves the next drawing to make a fresh context.
  OwnContext() = TDeviceContext();
  SetHandle(nullptr);
}

void TControlCanvas::CreateHandle() {
  OwnContext() = TDeviceContext();
  // When preparation fails, FTracked stays false, so neither FreeContext nor the destructor
  // untracks.
  if (Application != nullptr && Application->WindowManager().PrepareControlContext(FControl, OwnContext())) {
    Application->WindowManager().TrackCanvas(this);
    FTracked = true;
  }
  // Without a window the context has no target and drawing does nothing.
  SetHandle(&OwnContext());
}
