#pragma once
// The pointer: routes the backend's pointer events to controls, keeps the mouse capture, the
// control under the pointer (CM_MOUSEENTER / CM_MOUSELEAVE), the pointer position and the
// held buttons and modifier keys. Owned by the application.
#include "platform/backend/Backend.h"
#include "platform/base/Types.h"
#include "platform/ui/Messages.h"

class TControl;
class TWindowManager;

class TPointerRouter {
 public:
  TPointerRouter(TBackend& backend, TWindowManager& windows) : FBackend(backend), FWindows(windows) {}

  // Handles one pointer or key event from the backend.
  void HandleInput(const TInputEvent& event);

  TControl* CaptureControl() const { return FCapture; }
  void SetCaptureControl(TControl* control);
  // The window holding the capture (a windowless control's parent's); 0 when none.
  HWND CaptureWindow() const;
  // The control the pointer is over, as last announced with CM_MOUSEENTER.
  TControl* MouseControl() const { return FMouseControl; }
  TPoint CursorPos() const;
  // ibs* bits held now.
  unsigned KeyBits() const { return FKeys; }

  // The topmost visible control under a screen point, disabled ones too when asked.
  TControl* FindTarget(TPoint screen, bool allowDisabled) const;

  // A drag of control: the pointer shows cursor until the buttons are released, which ends the
  // drag over the control under the pointer; pointer events do not reach controls meanwhile.
  void BeginDrag(TControl* control, int cursor);
  TControl* DragControl() const { return FDrag; }
  // The cursor the pointer shows: the drag cursor while dragging, else 0 (the default).
  int Cursor() const { return FDrag != nullptr ? FDragCursor : 0; }

  // A control that goes away, or can no longer take the pointer, is forgotten.
  void ControlDestroyed(TControl* control);
  void ControlDisabled(TControl* control);

 private:
  void UpdateMouseControl(TPoint screen, bool inside);
  void EndDrag(TPoint screen);

  TBackend& FBackend;
  TWindowManager& FWindows;
  TControl* FCapture = nullptr;
  TControl* FMouseControl = nullptr;
  TControl* FDrag = nullptr;
  int FDragCursor = 0;
  unsigned FKeys = 0;
  bool FHavePos = false;
  TPoint FPos;
};

// Classic pointer functions.
HWND GetCapture();
HWND SetCapture(HWND hwnd);
bool ReleaseCapture();
bool GetCursorPos(TPoint* point);
// The control under a screen point: windowed controls with their regions respected, then the
// windowless control under it. Disabled controls count only when AllowDisabled.
TControl* FindDragTarget(TPoint Pos, bool AllowDisabled);
