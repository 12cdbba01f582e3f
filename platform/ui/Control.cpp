/*
 * Base behaviour of every control: geometry with size constraints, alignment requests to the
 * parent, parent-inherited colour, font, bidi mode and hint flags, and action and popup-menu links
 * held through free notifications. Setters change a field and then Perform a CM_ message, so
 * subclasses react by overriding the matching CM handler. Perform wraps a message and runs
 * WndProc, which rewrites double clicks, starts automatic drags and sets or ends mouse capture on
 * the application's pointer router. Dispatch then calls the virtual mouse, click and CM methods. A
 * click is a left press marked csClicked followed by a left release inside the client area.
 */
#include "platform/ui/Control.h"

#include <utility>

#include "platform/graphics/Font.h"
#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/WinControl.h"

// ssDouble is never set here; MouseButtonDown adds it for double clicks.
TShiftState KeysToShiftState(WPARAM Keys) {
  TShiftState s;
  s.Set(ssShift, (Keys & MK_SHIFT) != 0);
  s.Set(ssCtrl, (Keys & MK_CONTROL) != 0);
  s.Set(ssAlt, (Keys & MK_ALT) != 0);
  s.Set(ssLeft, (Keys & MK_LBUTTON) != 0);
  s.Set(ssRight, (Keys & MK_RBUTTON) != 0);
  s.Set(ssMiddle, (Keys & MK_MBUTTON) != 0);
  return s;
}

// The inverse of KeysToShiftState; ssDouble has no MK_ bit and is dropped.
WPARAM ShiftStateToKeys(TShiftState Shift) {
  WPARAM k = 0;
  if (Shift.Contains(ssShift)) k |= MK_SHIFT;
  if (Shift.Contains(ssCtrl)) k |= MK_CONTROL;
  if (Shift.Contains(ssAlt)) k |= MK_ALT;
  if (Shift.Contains(ssLeft)) k |= MK_LBUTTON;
  if (Shift.Contains(ssRight)) k |= MK_RBUTTON;
  if (Shift.Contains(ssMiddle)) k |= MK_MBUTTON;
  return k;
}

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FFont(std::make_unique<TFont>()), FConstraints(std::make_unique<TSizeConstraints>()) {
  // Font and constraint changes come back here: a font change marks the font as the control's own,
  // and a constraint change reapplies the current bounds.
  FFont->OnChange = TNotifyEvent::Bind(this, &TControl::FontChanged);
  FConstraints->OnChange = TNotifyEvent::Bind(this, &TControl::ConstraintsChanged);
}

TControl::~TControl() {
  // The action, the pointer router and the parent each drop the control before ~TComponent runs.
  Destroying();
  if (FAction != nullptr) FAction->UnRegisterClient(this);
  if (Application != nullptr) Application->Pointer().ControlDestroyed(this);
  if (FParent != nullptr) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  // Only a direct self-parent is refused. The old parent lets go before the new one takes the
  // control.
  if (AParent == this) throw EInvalidOperation("A control cannot be its own parent");
  if (FParent != nullptr) FParent->RemoveControl(this);
  if (AParent != nullptr) AParent->InsertControl(this);
}

// Constraints first, then negatives go to zero: a width of -5 without constraints becomes 0.
void TControl::ConstrainSize(int& AWidth, int& AHeight) const {
  AWidth = FConstraints->ConstrainWidth(AWidth);
  AHeight = FConstraints->ConstrainHeight(AHeight);
  if (AWidth < 0) AWidth = 0;
  if (AHeight < 0) AHeight = 0;
}

// Passing the current bounds back through SetBounds applies the new limits; when they already fit,
// the no-change check ends it.
void TControl::ConstraintsChanged(TObject*) { SetBounds(FLeft, FTop, FWidth, FHeight); }

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  ConstrainSize(AWidth, AHeight);
  // Compared after constraining, so a request clamped to the current size does nothing.
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  const bool resized = AWidth != FWidth || AHeight != FHeight;
  // Both the old rectangle and the new one are invalidated, so the vacated area repaints too.
  InvalidateControl();
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  InvalidateControl();
  RequestAlign();
  // Resize fires only for a real size change and not while loading.
  if (resized && !ComponentState().Contains(csLoading)) Resize();
}

void TControl::SetAlignedBounds(const TRect& r) {
  // While the parent places this control, RequestAlign is silenced so the layout does not restart
  // itself; the flag is cleared on a throw as well.
  FAligning = true;
  try {
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
  } catch (...) {
    FAligning = false;
    throw;
  }
  FAligning = false;
}

void TControl::RequestAlign() {
  if (!FAligning && FParent != nullptr && FAlign != alNone) FParent->Realign();
}

// The border is kept: with width 100 and client width 96, asking for a client width of 200 sets
// the width to 204.
void TControl::SetClientWidth(int Value) { SetWidth(FWidth + Value - ClientWidth()); }
void TControl::SetClientHeight(int Value) { SetHeight(FHeight + Value - ClientHeight()); }

// The control's Left/Top is added to the parent's client origin, and a parentless control uses its
// own Left/Top. A parent origin of (100,50) and a position of (10,20) give (110,70), so
// ClientToScreen({5,5}) is (115,75).
TPoint TControl::ClientOrigin() const {
  if (FParent == nullptr) return {FLeft, FTop};
  TPoint p = FParent->ClientOrigin();
  return {p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint p) const {
  TPoint o = ClientOrigin();
  return {p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const {
  TPoint o = ClientOrigin();
  return {p.X - o.X, p.Y - o.Y};
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  // InvalidateControl does nothing for a hidden control, so hiding invalidates before the flag
  // changes and showing after.
  if (!Value) InvalidateControl();
  FVisible = Value;
  if (Value) InvalidateControl();
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
  // Aligned siblings may need to take or give back the space.
  RequestAlign();
}

void TControl::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetAlign(TAlign Value) {
  if (Value == FAlign) return;
  FAlign = Value;
  // Calls Realign directly, since RequestAlign would skip the change to alNone.
  if (FParent != nullptr) FParent->Realign();
}

void TControl::SetText(const std::string& Value) {
  if (Value == FText) return;
  FText = Value;
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value) {
  // Setting the current colour still detaches the control from the parent's colour.
  if (Value == FColor) {
    FParentColor = false;
    return;
  }
  FColor = Value;
  FParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
  if (Value == FParentColor) return;
  FParentColor = Value;
  // Turning inheritance on pulls the parent's value at once; turning it off keeps the current
  // value.
  if (Value && FParent != nullptr) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetFont(const TFont* Value) { FFont->Assign(Value); }

void TControl::SetParentFont(bool Value) {
  if (Value == FParentFont) return;
  FParentFont = Value;
  if (Value && FParent != nullptr) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::FontChanged(TObject*) {
  FParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor Value) {
  if (Value == FCursor) return;
  FCursor = Value;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetShowHint(bool Value) {
  if (Value == FShowHint) return;
  FShowHint = Value;
  FParentShowHint = false;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value) {
  if (Value == FParentShowHint) return;
  FParentShowHint = Value;
  if (Value && FParent != nullptr) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

// Leaving an action unregisters the control from it and drops the link. A new action gets a
// free-notification link, so its destruction clears FAction, and its caption, enabled state, hint
// and visibility are copied in.
void TControl::SetAction(TAction* Value) {
  if (Value == FAction) return;
  if (FAction != nullptr) {
    FAction->UnRegisterClient(this);
    RemoveFreeNotification(FAction);
  }
  FAction = Value;
  if (Value == nullptr) return;
  Value->RegisterClient(this);
  FreeNotification(Value);
  SetCaption(Value->Caption());
  SetEnabled(Value->Enabled());
  SetHint(Value->Hint());
  SetVisible(Value->Visible());
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
  if (Value == FPopupMenu) return;
  if (FPopupMenu != nullptr) RemoveFreeNotification(FPopupMenu);
  FPopupMenu = Value;
  if (Value != nullptr) FreeNotification(Value);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  // The base first drops the link and passes the news on to owned components; then pointers to a
  // destroyed action or popup menu are cleared.
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FAction) FAction = nullptr;
  if (AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::SetBiDiMode(TBiDiMode Value) {
  // The flag is cleared even when the mode is unchanged.
  FParentBiDiMode = false;
  if (Value == FBiDiMode) return;
  FBiDiMode = Value;
  Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool Value) {
  if (Value == FParentBiDiMode) return;
  FParentBiDiMode = Value;
  if (Value && FParent != nullptr) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

void TControl::CMBiDiModeChanged(TMessage&) { Invalidate(); }

bool TControl::ShowHelp() {
  if (Application == nullptr) return false;
  // The first control, starting here and going up through the parents, whose help type has a value
  // (a non-empty keyword or a non-zero context) decides, and Application's answer is returned; the
  // others are skipped.
  for (TControl* c = this; c != nullptr; c = c->FParent) {
    if (c->FHelpType == htKeyword && !c->FHelpKeyword.empty()) return Application->HelpKeyword(c->FHelpKeyword);
    if (c->FHelpType == htContext && c->FHelpContext != 0) return Application->HelpContext(c->FHelpContext);
  }
  return false;
}

void TControl::BeginDrag(bool) {
  // Does nothing without an application or while this control is already dragging. OnStartDrag or
  // OnStartDock runs before the router starts the drag with FDragCursor.
  if (Application == nullptr || Dragging()) return;
  TObject* dragObject = nullptr;
  DoStartDrag(dragObject);
  Application->Pointer().BeginDrag(this, FDragCursor);
}

bool TControl::Dragging() const { return Application != nullptr && Application->Pointer().DragControl() == this; }

void TControl::DoStartDrag(TObject*& DragObject) {
  if (FDragKind == dkDock)
    OnStartDock(this, DragObject);
  else
    OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
  if (FDragKind == dkDock)
    OnEndDock(this, Target, X, Y);
  else
    OnEndDrag(this, Target, X, Y);
}

void TControl::WMContextMenu(TMessage& Message) {
  // LParam carries screen coordinates; OnContextPopup gets them in client coordinates.
  const TPoint screen{LParamX(Message.LParam), LParamY(Message.LParam)};
  bool handled = false;
  OnContextPopup(this, ScreenToClient(screen), handled);
  // The order is the handler, then the control's own popup menu, then the parent with the same
  // screen point; Result is 1 once any of them answered.
  if (!handled && FPopupMenu != nullptr) {
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(screen.X, screen.Y);
    handled = true;
  }
  if (!handled && FParent != nullptr) handled = FParent->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam) != 0;
  Message.Result = handled ? 1 : 0;
}

void TControl::InvalidateControl() {
  // Needs a visible control whose parent has a window. BoundsRect is in the parent's client
  // coordinates, and the area is marked for erasing.
  if (FVisible && FParent != nullptr && FParent->HandleAllocated()) {
    TRect r = BoundsRect();
    InvalidateRect(FParent->WindowHandle(), &r, true);
  }
}

void TControl::Invalidate() { InvalidateControl(); }

void TControl::Update() {
  // This control paints inside its parent's window, so updating the parent paints it.
  if (FParent != nullptr) FParent->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::BringToFront() {
  if (FParent == nullptr) return;
  TWinControl* parent = FParent;
  // Taking the control out of the parent's child list and adding it again moves it to where
  // AddChild puts new children.
  parent->RemoveChild(this);
  parent->AddChild(this);
  Invalidate();
}

// A control without a parent is never showing.
bool TControl::Showing() const { return FVisible && FParent != nullptr && FParent->Showing(); }

void TControl::Loaded() {
  TComponent::Loaded();
  // Inherited values are pulled only now that loading has ended and the parent is known.
  if (FParentColor && FParent != nullptr) Perform(CM_PARENTCOLORCHANGED, 0, 0);
  if (FParentFont && FParent != nullptr) Perform(CM_PARENTFONTCHANGED, 0, 0);
  if (FParentBiDiMode && FParent != nullptr) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
  RequestAlign();
}

LRESULT TControl::Perform(std::uint32_t Msg, WPARAM WParam, LPARAM LParam) {
  // Result starts at 0 and a handler may set it.
  TMessage m{Msg, WParam, LParam, 0};
  WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& Message) {
  const std::uint32_t msg = Message.Msg;
  if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
    // Without double clicks a second press is just a press.
    if (!FControlStyle.Contains(csDoubleClicks)) {
      // Only Message.Msg is rewritten; the local msg keeps the original for the checks below.
      if (msg == WM_LBUTTONDBLCLK) Message.Msg = WM_LBUTTONDOWN;
      if (msg == WM_RBUTTONDBLCLK) Message.Msg = WM_RBUTTONDOWN;
      if (msg == WM_MBUTTONDBLCLK) Message.Msg = WM_MBUTTONDOWN;
    }
    const bool press = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN ||
                       msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
    const bool release = msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP;
    // An automatic drag ends the message here: no MouseDown, no capture and no click.
    if (msg == WM_LBUTTONDOWN && FDragMode == dmAutomatic && !ComponentState().Contains(csDesigning)) {
      BeginDrag(true);
      return;
    }
    if (Application != nullptr && FControlStyle.Contains(csCaptureMouse)) {
      TPointerRouter& pointer = Application->Pointer();
      if (press) pointer.SetCaptureControl(this);
      // The capture ends with the last button.
      if (release && (Message.WParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0 &&
          pointer.CaptureControl() == this)
        pointer.SetCaptureControl(nullptr);
    }
  }
  Dispatch(Message);
  // The right button's release asks for the context menu, as the desktop does.
  if (msg == WM_RBUTTONUP) {
    // Converted to screen coordinates, which WMContextMenu expects in LParam.
    const TPoint screen = ClientToScreen({LParamX(Message.LParam), LParamY(Message.LParam)});
    Perform(WM_CONTEXTMENU, 0, MakeLParam(screen.X, screen.Y));
  }
}

void TControl::MouseButtonDown(TMessage& Message, TMouseButton Button, TShiftState Extra) {
  // Marks the press so that only a release following a press on this control can click.
  if (Button == mbLeft && FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
  TShiftState shift = KeysToShiftState(Message.WParam) + Extra;
  MouseDown(Button, shift, LParamX(Message.LParam), LParamY(Message.LParam));
}

void TControl::MouseButtonUp(TMessage& Message, TMouseButton Button) {
  if (Button == mbLeft && FControlState.Contains(csClicked)) {
    FControlState.Exclude(csClicked);
    // A weak token: if Click freed the control, the method returns without touching it.
    const auto life = LifeToken();
    // Pressing and then releasing outside, for example at (-3,10), gives no Click but still a
    // MouseUp.
    if (ClientRect().Contains({LParamX(Message.LParam), LParamY(Message.LParam)})) Click();
    if (life.expired()) return;  // freed by its OnClick
  }
  MouseUp(Button, KeysToShiftState(Message.WParam), LParamX(Message.LParam), LParamY(Message.LParam));
}

void TControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN: MouseButtonDown(Message, mbLeft, {}); break;
    case WM_RBUTTONDOWN: MouseButtonDown(Message, mbRight, {}); break;
    case WM_MBUTTONDOWN: MouseButtonDown(Message, mbMiddle, {}); break;
    case WM_LBUTTONDBLCLK: {
      const auto life = LifeToken();
      // DblClick runs before the press, and a handler that frees the control skips the press.
      if (FControlStyle.Contains(csClickEvents)) DblClick();
      if (!life.expired()) MouseButtonDown(Message, mbLeft, {ssDouble});
      break;
    }
    case WM_RBUTTONDBLCLK: MouseButtonDown(Message, mbRight, {ssDouble}); break;
    case WM_MBUTTONDBLCLK: MouseButtonDown(Message, mbMiddle, {ssDouble}); break;
    case WM_LBUTTONUP: MouseButtonUp(Message, mbLeft); break;
    case WM_RBUTTONUP: MouseButtonUp(Message, mbRight); break;
    case WM_MBUTTONUP: MouseButtonUp(Message, mbMiddle); break;
    case WM_MOUSEMOVE:
      MouseMove(KeysToShiftState(Message.WParam), LParamX(Message.LParam), LParamY(Message.LParam));
      break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); break;
    case CM_COLORCHANGED: CMColorChanged(Message); break;
    case CM_FONTCHANGED: CMFontChanged(Message); break;
    case CM_TEXTCHANGED: CMTextChanged(Message); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); break;
    case CM_MOUSEENTER: CMMouseEnter(Message); break;
    case CM_MOUSELEAVE: CMMouseLeave(Message); break;
    case CM_PARENTCOLORCHANGED:
      if (FParentColor && FParent != nullptr) {
        SetColor(FParent->Color());
        // SetColor clears FParentColor, so it is set back; the same holds for the bidi mode and
        // show-hint cases below.
        FParentColor = true;
      }
      break;
    case CM_PARENTFONTCHANGED:
      if (FParentFont && FParent != nullptr) {
        // If the copy fires the font's OnChange, FontChanged clears FParentFont, so it is set
        // back.
        FFont->Assign(FParent->Font());
        FParentFont = true;
      }
      break;
    case CM_BIDIMODECHANGED: CMBiDiModeChanged(Message); break;
    case WM_CONTEXTMENU: WMContextMenu(Message); break;
    case CM_PARENTBIDIMODECHANGED:
      if (FParentBiDiMode && FParent != nullptr) {
        SetBiDiMode(FParent->BiDiMode());
        FParentBiDiMode = true;
      }
      break;
    case CM_PARENTSHOWHINTCHANGED:
      if (FParentShowHint && FParent != nullptr) {
        SetShowHint(FParent->ShowHint());
        FParentShowHint = true;
      }
      break;
    // Unhandled messages go to DefaultHandler, which ignores them here.
    default: DefaultHandler(Message); break;
  }
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  OnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) { OnMouseMove(this, Shift, X, Y); }
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  OnMouseUp(this, Button, Shift, X, Y);
}
void TControl::Click() {
  // A handler of the control's own comes before its action's.
  if (OnClick)
    OnClick(this);
  else if (FAction != nullptr)
    FAction->Execute();
}
void TControl::DblClick() { OnDblClick(this); }
void TControl::Resize() { OnResize(this); }

void TControl::CMEnabledChanged(TMessage&) {
  // Disabling tells the pointer router before repainting.
  if (!FEnabled && Application != nullptr) Application->Pointer().ControlDisabled(this);
  Invalidate();
}
void TControl::CMColorChanged(TMessage&) { Invalidate(); }
void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMTextChanged(TMessage&) {}
void TControl::CMVisibleChanged(TMessage&) {
  // Hiding also tells the router through ControlDisabled.
  if (!FVisible && Application != nullptr) Application->Pointer().ControlDisabled(this);
}
void TControl::CMMouseEnter(TMessage&) {}
void TControl::CMMouseLeave(TMessage&) {}
