// TClearControl's painting and pointer handling: which face shows (resting, hot, pressed,
// disabled), the click, and dragging the parent by the control.
#include <typeinfo>

#include "controls/ClearControl.h"
#include "platform/ui/GraphicControl.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mouse.h"

namespace {
TPoint CursorPos() {
  TPoint p;
  GetCursorPos(&p);
  return p;
}

// Whether painting the child puts a pixel of its own on every pixel of area (in its parent's
// client coordinates): a plain image whose picture covers all of it.
bool PaintsAllOf(TControl* child, const TRect& area) {
  if (!child->Visible() || typeid(*child) != typeid(TImage)) return false;
  const TRect bounds = child->BoundsRect();
  return bounds.Left <= area.Left && bounds.Top <= area.Top && bounds.Right >= area.Right &&
         bounds.Bottom >= area.Bottom &&
         static_cast<TImage*>(child)->PaintsAllOf(OffsetRect(area, -bounds.Left, -bounds.Top));
}

// The topmost graphic child that paints all of the control's client area: the face and the
// children below it would only be painted over. Null when there is none.
TControl* CoveringChild(TWinControl& control) {
  for (int i = control.ControlCount() - 1; i >= 0; --i) {
    TControl* child = control.Controls(i);
    if (dynamic_cast<TGraphicControl*>(child) != nullptr && PaintsAllOf(child, control.ClientRect())) return child;
  }
  return nullptr;
}
}  // namespace

TClearControl::TFaceKind TClearControl::PressedFace() const {
  return FOptions.Contains(sioBorderAndShadow) ? fkPressed : fkNormal;
}

void TClearControl::DrawFace(TFaceKind Kind) {
  if ((FBlankFaces & 1u << Kind) != 0) {
    // What drawing the blank face would give, without making it.
    TCanvas fill;
    fill.SetHandle(Canvas()->Handle());
    fill.Brush()->SetColor(FBlankColor);
    fill.FillRect(Rect(0, 0, FBlankSize.cx, FBlankSize.cy));
    return;
  }
  TBitmap* face = FaceSlot(Kind).get();
  if (face != nullptr && !face->Empty()) Canvas()->Draw(0, 0, face);
}

void TClearControl::Paint() {
  // Under a child that paints all of the client area the face would not show.
  TControl* cover = CoveringChild(*this);
  if (cover == nullptr) {
    if (!Enabled() && FOptions.Contains(sioDisableImage))
      DrawFace(fkDisabled);
    else if (Designing())
      DrawFace(fkNormal);
    else if (FMouseDown && FMouseOnFace)
      DrawFace(PressedFace());
    else if (Parent() != nullptr)
      DrawRestingFace(FindDragTarget(CursorPos(), true) == this);
  }
  // The children once, over whichever face: painting them again over themselves gives the
  // same pixels.
  PaintGraphicControls(cover);
  if (ControlCount() == 0 || dynamic_cast<TWinControl*>(Controls(0)) != nullptr ||
      dynamic_cast<TGraphicControl*>(Controls(0)) != nullptr)
    ControlsPainted(Canvas()->Handle());
}

void TClearControl::PaintWindow(HDC DC) {
  // A region rebuild paints only the children into its work bitmap.
  if (FPaintingRgn) return;
  TCustomControl::PaintWindow(DC);
}

void TClearControl::PaintGraphicControls() { PaintGraphicControls(CoveringChild(*this)); }

void TClearControl::PaintGraphicControls(TControl* Cover) {
  if (Cover != nullptr) {
    PaintControls(Canvas()->Handle(), Cover);
    Update();
    return;
  }
  for (int i = 0; i < ControlCount(); ++i) {
    if (dynamic_cast<TGraphicControl*>(Controls(i)) != nullptr) {
      PaintControls(Canvas()->Handle(), Controls(i));
      break;
    }
  }
  Update();
}

void TClearControl::DrawRestingFace(bool Over) {
  if (!Enabled() && FOptions.Contains(sioDisableImage))
    DrawFace(fkDisabled);
  else if (Over && FOptions.Contains(sioHotTrackImage) && FHotTrack && GetCapture() == 0)
    DrawFace(fkHot);
  else
    DrawFace(fkNormal);
}

bool TClearControl::MouseUpViewUpdate(bool AskOnly) {
  if (Parent() == nullptr) return false;
  const bool over = FindDragTarget(CursorPos(), true) == this;
  if (AskOnly) return over;
  TControl* cover = CoveringChild(*this);
  if (cover == nullptr) DrawRestingFace(over);
  PaintGraphicControls(cover);
  return over;
}

void TClearControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Designing()) return;
  if (FParentDrag && Parent() != nullptr && Parent()->HandleAllocated()) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft) {
      FDraggingParent = true;
      FDragOrigin = {X, Y};
    }
    return;
  }
  if (Button == mbLeft && FStyle != sbsImage) {
    FMouseDown = true;
    FMouseOnFace = true;
    FLastMousePos = {X, Y};
    UpdateRgn();
    Invalidate();
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TClearControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (Designing()) return;
  if (FDraggingParent) {
    if (X == FDragOrigin.X && Y == FDragOrigin.Y) return;
    TCustomControl::MouseMove(Shift, X, Y);
    // Keep the grabbed point under the pointer.
    const TPoint pointer = CursorPos();
    const TPoint c{pointer.X - FDragOrigin.X, pointer.Y - FDragOrigin.Y};
    const TPoint o = ClientToScreen({0, 0});
    TWinControl* parent = Parent();
    parent->SetBounds(parent->Left() - (o.X - c.X), parent->Top() - (o.Y - c.Y), parent->Width(), parent->Height());
    Paint();
    return;
  }
  if (FMouseDown && (X != FLastMousePos.X || Y != FLastMousePos.Y)) {
    FLastMousePos = {X, Y};
    const TBitmap* shown = Face(FMouseOnFace ? PressedFace() : fkNormal);
    const bool onFace = X >= 0 && X < Width() && Y >= 0 && Y < Height() && shown != nullptr && X < shown->Width() &&
                        Y < shown->Height() && shown->GetPixel(X, Y) != shown->TransparentColor();
    if (onFace != FMouseOnFace) {
      FMouseOnFace = onFace;
      UpdateRgn();
      if (Parent() != nullptr) Parent()->Update();
      if (!Enabled() && FOptions.Contains(sioDisableImage))
        DrawFace(fkDisabled);
      else
        DrawFace(onFace ? PressedFace() : fkNormal);
      PaintGraphicControls();
    }
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TClearControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FDraggingParent) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    FDraggingParent = false;
    Paint();
    return;
  }
  FMouseDown = false;
  if (FStyle != sbsImage) {
    UpdateRgn();
    if (Parent() != nullptr) Parent()->Update();
    if (TControl* under = FindDragTarget(CursorPos(), false); under != nullptr && under != this) under->Invalidate();
  }
  // With a bevel, a release away from the control is no release on it.
  if (!FOptions.Contains(sioBorderAndShadow) || MouseUpViewUpdate(true)) TCustomControl::MouseUp(Button, Shift, X, Y);
  Paint();
}

void TClearControl::Click() {
  FMouseDown = false;
  if (FStyle != sbsImage) {
    UpdateRgn();
    if (Parent() != nullptr) Parent()->Update();
  }
  if (MouseUpViewUpdate(true)) TCustomControl::Click();
  Paint();
}

void TClearControl::CMMouseEnter(TMessage& Message) {
  if (!Designing() && !FMouseDown && FOptions.Contains(sioHotTrackImage) && FHotTrack && GetCapture() == 0 &&
      (Enabled() || !FOptions.Contains(sioDisableImage)) && FindDragTarget(CursorPos(), true) == this) {
    DrawFace(fkHot);
    PaintGraphicControls();
  }
  TCustomControl::CMMouseEnter(Message);
  OnMouseEnter(this);
}

void TClearControl::CMMouseLeave(TMessage& Message) {
  if (!Designing() && !FMouseDown && FOptions.Contains(sioHotTrackImage) && FHotTrack &&
      (Enabled() || !FOptions.Contains(sioDisableImage))) {
    DrawFace(fkNormal);
    PaintGraphicControls();
  }
  TCustomControl::CMMouseLeave(Message);
  OnMouseLeave(this);
}
