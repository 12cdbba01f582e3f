/*
 * Turns backend input into window messages. A pointer event goes to the control holding the
 * capture, or else to the control found under the pointer, as a button or move message with client
 * coordinates. The control under the pointer is then tracked and sent enter and leave
 * notifications. While a drag runs, it takes every pointer event until no button is held.
 * FCapture, FDrag and FMouseControl are shared by these paths and cleared by ControlDestroyed and
 * ControlDisabled.
 */
#include "platform/ui/Mouse.h"

#include "platform/ui/Accelerator.h"
#include "platform/ui/Control.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WinControl.h"
#include "platform/ui/WindowManager.h"

namespace {
constexpr int kF1Key = 0x70;

WPARAM KeysOf(unsigned bits) {
  WPARAM k = 0;
  if (bits & ibsLeft) k |= MK_LBUTTON;
  if (bits & ibsRight) k |= MK_RBUTTON;
  if (bits & ibsMiddle) k |= MK_MBUTTON;
  if (bits & ibsShift) k |= MK_SHIFT;
  if (bits & ibsCtrl) k |= MK_CONTROL;
  if (bits & ibsAlt) k |= MK_ALT;
  return k;
}

std::uint32_t MessageOf(TInputEventKind kind, TPointerButton button) {
  // Buttons other than right and middle map to the left-button messages; kinds other than down, up
  // and double-click become WM_MOUSEMOVE.
  const int index = button == pbRight ? 1 : button == pbMiddle ? 2 : 0;
  static constexpr std::uint32_t down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static constexpr std::uint32_t up[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  static constexpr std::uint32_t dbl[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  switch (kind) {
    case iekPointerDown: return down[index];
    case iekPointerUp: return up[index];
    case iekPointerDoubleClick: return dbl[index];
    default: return WM_MOUSEMOVE;
  }
}
}  // namespace

void TPointerRouter::HandleInput(const TInputEvent& event) {
  // Key bits are stored for every event kind, so GetKeyState follows the latest event, key events
  // included.
  FKeys = event.Shift;
  switch (event.Kind) {
    case iekPointerMove:
    case iekPointerDown:
    case iekPointerUp:
    case iekPointerDoubleClick: {
      FPos = event.ScreenPos;
      FHavePos = true;
      if (FDrag != nullptr) {
        // The drag ends only on a release that leaves no button held; releasing one button while
        // another is still down keeps dragging.
        if (event.Kind == iekPointerUp && (event.Shift & (ibsLeft | ibsRight | ibsMiddle)) == 0) EndDrag(FPos);
        break;
      }
      TControl* target = FCapture != nullptr ? FCapture : FindTarget(FPos, false);
      if (target != nullptr) {
        TPoint p = target->ScreenToClient(FPos);
        // MakeLParam keeps 16 bits of each coordinate, so a point such as x = -5, left of a
        // captured control, comes back from LParamX as -5.
        target->Perform(MessageOf(event.Kind, event.Button), KeysOf(event.Shift), MakeLParam(p.X, p.Y));
      }
      UpdateMouseControl(FPos, true);
      break;
    }
    case iekPointerEnter:
      FPos = event.ScreenPos;
      FHavePos = true;
      UpdateMouseControl(FPos, true);
      break;
    case iekPointerLeave:
      UpdateMouseControl(FPos, false);
      break;
    case iekKeyDown:
      // F1 asks for the help of the control under the pointer.
      if (event.Key == kF1Key) {
        // With no control under the pointer, help goes to the control of the window that received
        // the key.
        TControl* c = FMouseControl != nullptr ? FMouseControl : FWindows.Control(FWindows.FindNative(event.Window));
        if (c != nullptr) c->ShowHelp();
      }
      break;
    case iekCloseRequest:
      SendMessage(FWindows.FindNative(event.Window), WM_CLOSE, 0, 0);
      break;
    case iekKeyChar:
      // Nothing takes typed text yet: a character goes to the window as a dialog character,
      // which reaches the caption accelerators of its controls.
      if (TWinControl* w = FWindows.Control(FWindows.FindNative(event.Window)); w != nullptr) {
        if (std::uint32_t code = CharCodeOf(event.Text); code != 0) w->Perform(CM_DIALOGCHAR, code, 0);
      }
      break;
    default:
      break;
  }
}

void TPointerRouter::UpdateMouseControl(TPoint screen, bool inside) {
  TControl* now = inside ? FindTarget(screen, true) : nullptr;
  if (now == FMouseControl) return;
  TControl* old = FMouseControl;
  FMouseControl = now;
  // While a control holds the capture, only it hears of the pointer coming and going.
  if (old != nullptr && (FCapture == nullptr || old == FCapture)) old->Perform(CM_MOUSELEAVE, 0, 0);
  // FMouseControl is checked again because the leave handler may have changed it; the enter goes
  // only to a control that is still current.
  if (now != nullptr && FMouseControl == now && (FCapture == nullptr || now == FCapture))
    now->Perform(CM_MOUSEENTER, 0, 0);
}

TControl* TPointerRouter::FindTarget(TPoint screen, bool allowDisabled) const {
  HWND top = FWindows.TopLevelAt(screen);
  TWinControl* w = FWindows.Control(top);
  // A disabled top-level window yields no target unless allowDisabled is set.
  if (w == nullptr || (!allowDisabled && !w->Enabled())) return nullptr;
  for (;;) {
    TPoint p = w->ScreenToClient(screen);
    // Points on the frame, outside the client area, go to the window itself.
    if (!w->ClientRect().Contains(p)) return w;
    TControl* c = w->ControlAtPos(p, allowDisabled, true);
    if (c == nullptr) return w;
    auto* child = dynamic_cast<TWinControl*>(c);
    // Descends only into windowed children that have a handle; any other control found is the
    // target itself.
    if (child == nullptr || !child->HandleAllocated()) return c;
    w = child;
  }
}

void TPointerRouter::SetCaptureControl(TControl* control) { FCapture = control; }

void TPointerRouter::BeginDrag(TControl* control, int cursor) {
  FDrag = control;
  FDragCursor = cursor;
  // Starting a drag drops the capture, so pointer events go to the drag until it ends.
  FCapture = nullptr;
}

void TPointerRouter::EndDrag(TPoint screen) {
  TControl* source = FDrag;
  FDrag = nullptr;
  TControl* target = FindTarget(screen, false);
  // A drop on the source counts as no target, and the point passed on then stays in screen
  // coordinates.
  if (target == source) target = nullptr;
  const TPoint at = target != nullptr ? target->ScreenToClient(screen) : screen;
  source->DoEndDrag(target, at.X, at.Y);
}

HWND TPointerRouter::CaptureWindow() const {
  if (FCapture == nullptr) return 0;
  if (auto* w = dynamic_cast<TWinControl*>(FCapture)) return w->WindowHandle();
  return FCapture->Parent() != nullptr ? FCapture->Parent()->WindowHandle() : 0;
}

// Until a pointer event has arrived, the position is taken from the backend.
TPoint TPointerRouter::CursorPos() const { return FHavePos ? FPos : FBackend.PointerPosition(); }

void TPointerRouter::ControlDestroyed(TControl* control) {
  if (FCapture == control) FCapture = nullptr;
  if (FDrag == control) FDrag = nullptr;
  if (FMouseControl == control) FMouseControl = nullptr;
}

void TPointerRouter::ControlDisabled(TControl* control) {
  if (FCapture == control) FCapture = nullptr;
}

HWND GetCapture() { return Application != nullptr ? Application->Pointer().CaptureWindow() : 0; }

HWND SetCapture(HWND hwnd) {
  if (Application == nullptr) return 0;
  HWND previous = GetCapture();
  Application->Pointer().SetCaptureControl(FindControl(hwnd));
  return previous;
}

bool ReleaseCapture() {
  if (Application == nullptr) return false;
  Application->Pointer().SetCaptureControl(nullptr);
  return true;
}

bool GetCursorPos(TPoint* point) {
  if (Application == nullptr || point == nullptr) return false;
  *point = Application->Pointer().CursorPos();
  return true;
}

TControl* FindDragTarget(TPoint Pos, bool AllowDisabled) {
  return Application != nullptr ? Application->Pointer().FindTarget(Pos, AllowDisabled) : nullptr;
}
