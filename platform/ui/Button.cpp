/*
 * Gives the push button its pressed look. A left press on an enabled button marks it held, and
 * moves while it is held track whether the pointer is still on the client area. The left release
 * ends the hold, and each of these changes repaints. Paint draws a sunken bevel while Pressed()
 * holds and a raised one otherwise, then the caption centred on one line.
 */
#include "platform/ui/Button.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/text/DrawText.h"
#include "platform/ui/Frame3D.h"

TButton::TButton(TComponent* AOwner) : TCustomControl(AOwner) {
  // csCaptureMouse keeps mouse messages coming while the button is held, so MouseMove sees the
  // pointer leave and MouseUp ends the hold. csClickEvents makes a left release inside call Click.
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks};
  FColor = clBtnFace;
  FParentColor = false;
  FWidth = 75;
  FHeight = 25;
  SetTabOrder(0);
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && Enabled()) {
    FPressed = true;
    FPointerInside = true;
    Invalidate();
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TButton::MouseMove(TShiftState Shift, int X, int Y) {
  if (FPressed) {
    const bool inside = ClientRect().Contains({X, Y});
    if (inside != FPointerInside) {
      FPointerInside = inside;
      Invalidate();
    }
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && FPressed) {
    FPressed = false;
    Invalidate();
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TButton::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  Invalidate();
}

void TButton::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  if (Pressed()) {
    Frame3D(canvas, r, cl3DDkShadow, clBtnHighlight, 1);
    Frame3D(canvas, r, clBtnShadow, cl3DLight, 1);
  } else {
    Frame3D(canvas, r, clBtnHighlight, cl3DDkShadow, 1);
    Frame3D(canvas, r, cl3DLight, clBtnShadow, 1);
  }
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(FColor);
  canvas->FillRect(r);
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  if (!Enabled()) canvas->Font()->SetColor(clGrayText);
  // While the button is sunk the caption shifts one pixel right and down, so a rect from (0,0)
  // starts at (1,1).
  if (Pressed()) r = OffsetRect(r, 1, 1);
  DrawText(canvas->Handle(), Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
