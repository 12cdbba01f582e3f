#pragma once
// The desktop behind the toolkit. The toolkit draws every window itself into a backing store (a
// TBitmap holding the whole top-level window, frame included); a backend only puts those pixels on
// a screen, reports input, and offers the few desktop services the program needs (message boxes,
// the bell, opening an address, screen size, pointer position).
//
// One backend per program, owned by the application object, used from the UI thread only; Wake()
// alone may be called from any thread.
//
// Native windows are named by ids the backend hands out (never 0). All positions are in screen
// pixels; a window's bounds are its outer rectangle, off-screen and negative positions included,
// and a change of bounds takes effect at once. New windows are hidden. Input may still name a
// window destroyed a moment ago: the toolkit ignores ids it does not know.
//
// The loop's timers run on the backend's clock (Now). A backend on a display keeps the monotonic
// clock. The headless backend has nobody watching, so by default it runs a virtual clock: a
// PumpEvents wait with a limit and nothing pending does not wait but moves the clock on by the
// limit, so timers fire in the same order with the same ticks, only without the waiting.
//
// Message boxes never block: BeginMessageBox shows one and returns; the toolkit runs its own modal
// loop (timers keep ticking, posted messages keep flowing), asks MessageBoxResult after each wait
// until it has an answer, then calls EndMessageBox. A backend wakes the loop when a box is
// answered: a PumpEvents wait under way (or the next one) ends as after Wake(), so the toolkit
// needs no timer to notice the answer.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/PopupMenuRequest.h"
#include "platform/base/Types.h"

class TBitmap;
class TIcon;
class TRegion;

using TNativeWindowId = std::uint32_t;
using TMessageBoxId = std::uint32_t;
using TPopupMenuId = std::uint32_t;

enum TInputEventKind {
  iekPointerMove,
  iekPointerDown,
  iekPointerUp,
  iekPointerDoubleClick,  // a second press in quick succession; comes instead of its iekPointerDown
  iekPointerEnter,        // the pointer entered the native window
  iekPointerLeave,        // the pointer left the native window
  iekCloseRequest,        // the user asked to close the native window (the toolkit decides)
  iekKeyDown,
  iekKeyUp,
  iekKeyChar,             // text typed, in Text
};

enum TPointerButton { pbNone, pbLeft, pbRight, pbMiddle };

// Shift state bits, in the order of the classic shift state set.
enum : unsigned {
  ibsShift = 1u << 0,
  ibsAlt = 1u << 1,
  ibsCtrl = 1u << 2,
  ibsLeft = 1u << 3,
  ibsRight = 1u << 4,
  ibsMiddle = 1u << 5,
};

struct TInputEvent {
  TInputEventKind Kind = iekPointerMove;
  TNativeWindowId Window = 0;  // the native window the event belongs to (0: none of ours)
  TPoint ScreenPos;            // pointer position in screen pixels (pointer events)
  TPointerButton Button = pbNone;  // the button pressed or released (press, release, double click)
  unsigned Shift = 0;          // ibs* bits held after the event (a press includes its button)
  int Key = 0;                 // classic virtual-key code (key down/up): 13 Enter, 27 Esc, 'A'..'Z'
  std::string Text;            // UTF-8 text (key char)

  static TInputEvent Pointer(TInputEventKind kind, TNativeWindowId window, TPoint screenPos,
                             TPointerButton button, unsigned shift) {
    TInputEvent e;
    e.Kind = kind;
    e.Window = window;
    e.ScreenPos = screenPos;
    e.Button = button;
    e.Shift = shift;
    return e;
  }
  static TInputEvent KeyEvent(TInputEventKind kind, TNativeWindowId window, int key, unsigned shift,
                              std::string text = {}) {
    TInputEvent e;
    e.Kind = kind;
    e.Window = window;
    e.Key = key;
    e.Shift = shift;
    e.Text = std::move(text);
    return e;
  }
  static TInputEvent CloseRequest(TNativeWindowId window) {
    TInputEvent e;
    e.Kind = iekCloseRequest;
    e.Window = window;
    return e;
  }
};

enum TMessageBoxIcon { mbiNone, mbiInformation, mbiQuestion, mbiWarning, mbiError };

struct TMessageBoxButton {
  std::string Text;  // with its '&' accelerator, e.g. "はい(&Y)"; the accelerator key answers it
  int Result = 0;    // what MessageBoxResult reports when this button answers
};

struct TMessageBoxRequest {
  std::string Caption;
  std::string Text;
  TMessageBoxIcon Icon = mbiNone;
  std::vector<TMessageBoxButton> Buttons;  // at least one
  int DefaultButton = 0;   // index of the button Enter answers
  int EscapeButton = -1;   // index of the button Esc (and closing the box) answers; -1: the last one
};

// The index of the button Esc answers: EscapeButton when it names a button, otherwise the last.
inline int EscapeButtonIndex(const TMessageBoxRequest& request) {
  const int n = static_cast<int>(request.Buttons.size());
  return request.EscapeButton >= 0 && request.EscapeButton < n ? request.EscapeButton : n - 1;
}

class TBackend {
 public:
  // PumpEvents waits without a limit when given this.
  static constexpr std::chrono::milliseconds kWaitForever = std::chrono::milliseconds::max();

  virtual ~TBackend() = default;
  TBackend() = default;
  TBackend(const TBackend&) = delete;
  TBackend& operator=(const TBackend&) = delete;

  virtual std::string Name() const = 0;  // "headless", "qt"

  // Native top-level windows.
  virtual TNativeWindowId CreateNativeWindow(const TRect& bounds, const std::string& title) = 0;
  virtual void DestroyNativeWindow(TNativeWindowId id) = 0;  // unknown ids are ignored
  virtual void SetNativeWindowVisible(TNativeWindowId id, bool visible) = 0;
  virtual void SetNativeWindowBounds(TNativeWindowId id, const TRect& bounds) = 0;
  // The window's shape in window coordinates (copied); null makes it rectangular again.
  virtual void SetNativeWindowShape(TNativeWindowId id, const TRegion* shape) = 0;
  virtual void SetNativeWindowTitle(TNativeWindowId id, const std::string& title) = 0;
  // The icon the desktop shows for the window (read during the call only); an empty one
  // removes it.
  virtual void SetNativeWindowIcon(TNativeWindowId /*id*/, const TIcon& /*icon*/) {}
  // A window's entrance: while it moves in on its own, every position the toolkit gives it must
  // take effect exactly, so a backend on a desktop keeps it out of the window manager's reach.
  // Once the entrance has ended it is the manager's window, kept above the others, so that the
  // message boxes that follow stand above it on every desktop. New windows are entering. A box
  // that opens while a window in view is still entering ends that entrance for as long as the
  // box is open.
  virtual void SetNativeWindowEntering(TNativeWindowId /*id*/, bool /*entering*/) {}
  // Puts the backing store on screen; dirty is the changed part in window coordinates. The store
  // is read during the call only and should have the window's size (extra pixels are ignored,
  // missing ones show as black).
  virtual void PresentNativeWindow(TNativeWindowId id, const TBitmap& store, const TRect& dirty) = 0;

  // The clock timers are due by; never goes back.
  virtual std::chrono::steady_clock::time_point Now() const { return std::chrono::steady_clock::now(); }

  // Appends the input that arrived to out. Waits until there is input, Wake() is called or
  // maxWait has passed (on Now's clock); a zero or negative maxWait only collects what is
  // pending.
  virtual void PumpEvents(std::chrono::milliseconds maxWait, std::vector<TInputEvent>& out) = 0;
  // Ends a PumpEvents wait early (thread-safe; a wake before the wait ends the next one).
  virtual void Wake() = 0;

  // The desktop.
  virtual TSize ScreenSize() const = 0;
  // Whether the desktop is that one screen, showing each window where the toolkit put it, so
  // that what lies outside it is out of view (not so with monitors beside the primary one, or
  // a compositor that places windows itself).
  virtual bool ScreenIsTheDesktop() const { return false; }
  virtual TPoint PointerPosition() const = 0;
  virtual void Beep() = 0;
  // Opens the address with the desktop's handler (never through a shell); false when it could not.
  virtual bool OpenAddress(const std::string& url) = 0;

  // Message boxes.
  virtual TMessageBoxId BeginMessageBox(const TMessageBoxRequest& request) = 0;
  // The result of the answering button, or nothing while the box is still open. The answer
  // wakes the loop (see above).
  virtual std::optional<int> MessageBoxResult(TMessageBoxId id) = 0;
  // Closes the box if it is still open and forgets it.
  virtual void EndMessageBox(TMessageBoxId id) = 0;

  // Popup menus, shown like message boxes: Begin never blocks, the toolkit's loop runs until
  // PopupMenuResult has the answer (the chosen entry's index, or -1 when dismissed), and the
  // backend wakes the loop when the menu is answered.
  virtual TPopupMenuId BeginPopupMenu(const TPopupMenuRequest& request) = 0;
  virtual std::optional<int> PopupMenuResult(TPopupMenuId id) = 0;
  // Closes the menu if it is still open and forgets it.
  virtual void EndPopupMenu(TPopupMenuId id) = 0;
};
