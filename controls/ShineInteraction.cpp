// The shine button as a button: pointer tracking (the active looks), pressing and clicking,
// groups shared with the toolkit's speed buttons, the caption's accelerator and the control
// notifications.
#include "controls/ShineSpeedButton.h"
#include "platform/ui/Accelerator.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WinControl.h"

TShiftState CurrentShiftState() {
  TShiftState s;
  auto held = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
  s.Set(ssLeft, held(VK_LBUTTON));
  s.Set(ssRight, held(VK_RBUTTON));
  s.Set(ssMiddle, held(VK_MBUTTON));
  s.Set(ssShift, held(VK_SHIFT));
  s.Set(ssCtrl, held(VK_CONTROL));
  s.Set(ssAlt, held(VK_MENU));
  return s;
}

TPoint TShineSpeedButton::PointerInClient() const {
  TPoint p;
  GetCursorPos(&p);
  return ScreenToClient(p);
}

void TShineSpeedButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDBLCLK: WMLButtonDblClick(Message); break;
    case CM_DIALOGCHAR: CMDialogChar(Message); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); break;
    case CM_FONTCHANGED: CMFontChanged(Message); break;
    case CM_TEXTCHANGED: CMTextChanged(Message); break;
    case CM_MOUSEENTER: CMMouseEnter(Message); break;
    case CM_MOUSELEAVE: CMMouseLeave(Message); break;
    case CM_BUTTONPRESSED: CMButtonPressed(Message); break;
    case CM_SYSCOLORCHANGE: CMSysColorChange(Message); break;
    default: TGraphicControl::Dispatch(Message); break;
  }
}

void TShineSpeedButton::CMMouseEnter(TMessage&) {
  const TPoint p = PointerInClient();
  MouseEnter(CurrentShiftState(), p.X, p.Y);
}

void TShineSpeedButton::CMMouseLeave(TMessage&) {
  const TPoint p = PointerInClient();
  MouseLeave(CurrentShiftState(), p.X, p.Y);
}

void TShineSpeedButton::MouseEnter(TShiftState Shift, int X, int Y) {
  const auto life = LifeToken();
  FOnMouseEnter(this, Shift, X, Y);
  if (life.expired()) return;  // freed by the handler
  if (FMouseOver || !Enabled() || DragMode() == dmAutomatic || GetCapture() != 0) return;
  FMouseOver = true;
  if (FDrawState == sdUp) FDrawState = sdActiveUp;
  if (FDrawState == sdDown) FDrawState = sdActiveDown;
  Repaint();
  FActiveButtonTimer->SetEnabled(true);
}

void TShineSpeedButton::MouseLeave(TShiftState Shift, int X, int Y) {
  const auto life = LifeToken();
  FOnMouseLeave(this, Shift, X, Y);
  if (life.expired()) return;
  if (!FMouseOver || !Enabled() || FPressing) return;
  FActiveButtonTimer->SetEnabled(false);
  FMouseOver = false;
  if (FDrawState == sdActiveUp) FDrawState = sdUp;
  if (FDrawState == sdActiveDown) FDrawState = sdDown;
  Repaint();
}

// Catches a pointer that left without a CM_MOUSELEAVE reaching the button.
void TShineSpeedButton::ActiveButtonTimerOnTimer(TObject*) {
  if (!FMouseOver || !Enabled() || FPressing) {
    FActiveButtonTimer->SetEnabled(false);
    return;
  }
  const TPoint p = PointerInClient();
  if (ClientRect().Contains(p)) return;
  MouseLeave(CurrentShiftState(), p.X, p.Y);
}

void TShineSpeedButton::UpdateTracking() {
  if (!Enabled()) return;
  TPoint p;
  GetCursorPos(&p);
  // The flag is set to the opposite of the truth, so that the handler performed below passes
  // its first guard and sets it right.
  FMouseOver = FindDragTarget(p, true) != this;
  Perform(FMouseOver ? CM_MOUSELEAVE : CM_MOUSEENTER, 0, 0);
}

void TShineSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const auto life = LifeToken();
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (life.expired()) return;
  if (Button != mbLeft || !Enabled()) return;
  FDrawState = sdActiveDown;
  if (!FDown) Invalidate();
  FPressing = true;
}

void TShineSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  const auto life = LifeToken();
  TGraphicControl::MouseMove(Shift, X, Y);
  if (life.expired()) return;
  if (FPressing) {
    const TShineDrawState wanted = ClientRect().Contains({X, Y}) ? sdActiveDown : FDown ? sdDown : sdUp;
    if (wanted != FDrawState) {
      FDrawState = wanted;
      Invalidate();
    }
  } else if (!FMouseOver) {
    UpdateTracking();
  }
}

// Any button's release ends a press.
void TShineSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const auto life = LifeToken();
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (life.expired() || !FPressing) return;
  const bool inside = ClientRect().Contains({X, Y});
  if (FGroupIndex == 0) {
    FDrawState = sdUp;
    FMouseOver = false;
    FDown = false;
    if (inside) Repaint();
  } else if (inside) {
    SetDown(!FDown);
    if (FDown) Repaint();
  } else {
    FDrawState = FDown ? sdActiveDown : sdActiveUp;
    Repaint();
  }
  FPressing = false;
  if (inside) Click();
  if (!life.expired()) UpdateTracking();  // OnClick may free the button
}

void TShineSpeedButton::Click() {
  if (!FClickDownHook) {
    TGraphicControl::Click();
    return;
  }
  // The pressed look is on screen for the whole click event.
  const TShineDrawState previous = FDrawState;
  FDrawState = sdActiveDown;
  Repaint();
  const auto life = LifeToken();
  try {
    TGraphicControl::Click();
  } catch (...) {
    if (!life.expired()) {
      FDrawState = previous;
      Repaint();
    }
    throw;
  }
  if (life.expired()) return;  // freed by its OnClick
  FDrawState = previous;
  Repaint();
}

void TShineSpeedButton::WMLButtonDblClick(TMessage& Message) {
  // The inherited handling presses the button again (MouseDown with ssDouble).
  const auto life = LifeToken();
  TGraphicControl::Dispatch(Message);
  if (!life.expired() && FDown) DblClick();
}

void TShineSpeedButton::SetDown(bool Value) {
  if (Value == FDown || FGroupIndex == 0) return;
  if (FAllowAllUp) {
    FDown = Value;
    GroupUpdateStatus(FGroupIndex);
    FDrawState = FDown ? sdDown : sdUp;
    Repaint();
    return;
  }
  // A Down button of an exclusive group is released only by another button of the group.
  if (FDown) return;
  FDown = true;
  GroupUpdateStatus(FGroupIndex);
  FDrawState = sdDown;
  Repaint();
}

// Announces Down and AllowAllUp to the group through a temporary toolkit speed button, so
// that toolkit speed buttons of the group understand it.
void TShineSpeedButton::GroupUpdateStatus(int Value) {
  FGroupIndex = Value;
  TWinControl* parent = Parent();
  if (FGroupIndex == 0 || parent == nullptr) return;
  FGroupProxy = new TSpeedButton(parent);
  auto release = [&] {
    parent->RemoveControl(FGroupProxy);
    delete FGroupProxy;
    FGroupProxy = nullptr;
  };
  try {
    parent->InsertControl(FGroupProxy);
    FGroupProxy->SetGroupIndex(FGroupIndex);
    FGroupProxy->SetAllowAllUp(FAllowAllUp);
    FGroupProxy->SetDown(FDown);
    TMessage m = ButtonPressedMessage(FGroupIndex, FGroupProxy);
    parent->Broadcast(m);
  } catch (...) {
    release();
    throw;
  }
  release();
}

void TShineSpeedButton::CMButtonPressed(TMessage& Message) {
  if (Message.WParam != static_cast<WPARAM>(FGroupIndex)) return;
  TSpeedButton* sender = ButtonPressedSender(Message);
  if (sender == nullptr || sender == FGroupProxy) return;
  if (sender->Down() && FDown) {
    FDown = false;
    FDrawState = sdUp;
    Invalidate();
  }
  FAllowAllUp = sender->AllowAllUp();
}

void TShineSpeedButton::CMDialogChar(TMessage& Message) {
  const bool mine = IsAccel(static_cast<std::uint32_t>(Message.WParam), Caption()) && Enabled() && Visible() &&
                    Parent() != nullptr && Parent()->Showing();
  if (!mine) {
    TGraphicControl::Dispatch(Message);
    return;
  }
  if (FAccelCharDown) SetDown(!FDown);
  Click();
  Message.Result = 1;
}

void TShineSpeedButton::CMEnabledChanged(TMessage&) {
  // The group is not told.
  FDown = false;
  FDrawState = Enabled() ? sdUp : sdDisabled;
  UpdateTracking();
  Invalidate();
}

void TShineSpeedButton::CMFontChanged(TMessage&) { Invalidate(); }
void TShineSpeedButton::CMTextChanged(TMessage&) { Invalidate(); }
void TShineSpeedButton::CMSysColorChange(TMessage&) { Invalidate(); }
