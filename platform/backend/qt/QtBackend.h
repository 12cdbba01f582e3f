#pragma once
// The desktop through Qt 6 Widgets: X11 (xcb), or Wayland when there is no X display. Creating
// it prepares Qt for exact pixels (whole device pixel ratios only, the chosen platform) and
// creates the QApplication if there is none. Positions and sizes given to and taken from it are
// the toolkit's pixels, which Qt maps to device pixels at the screen's ratio. Qt ends the
// program when it cannot open its display, so programs call Open(), which checks first.
//
// On Wayland no client may place its windows: the compositor puts each where it likes, and
// later moves are not carried out. Bounds still take effect for the toolkit (sizes on screen,
// positions as the toolkit's own), so a program runs as on X, only without visible moves.
#include <memory>

#include "platform/backend/Backend.h"

enum TQtPlatform { qpXcb, qpWayland };

class TQtBackend : public TBackend {
 public:
  explicit TQtBackend(TQtPlatform platform = qpXcb);
  ~TQtBackend() override;

  // The backend on the X display named by DISPLAY (XWayland included); when there is none that
  // accepts a connection, on the Wayland compositor named by WAYLAND_DISPLAY; null when neither
  // can be reached.
  static std::unique_ptr<TQtBackend> Open();

  std::string Name() const override { return "qt"; }

  TNativeWindowId CreateNativeWindow(const TRect& bounds, const std::string& title) override;
  void DestroyNativeWindow(TNativeWindowId id) override;
  void SetNativeWindowVisible(TNativeWindowId id, bool visible) override;
  void SetNativeWindowBounds(TNativeWindowId id, const TRect& bounds) override;
  // On X the window bypasses the window manager while it enters; on Wayland this changes nothing.
  void SetNativeWindowEntering(TNativeWindowId id, bool entering) override;
  void SetNativeWindowShape(TNativeWindowId id, const TRegion* shape) override;
  void SetNativeWindowTitle(TNativeWindowId id, const std::string& title) override;
  void SetNativeWindowIcon(TNativeWindowId id, const TIcon& icon) override;
  void PresentNativeWindow(TNativeWindowId id, const TBitmap& store, const TRect& dirty) override;

  void PumpEvents(std::chrono::milliseconds maxWait, std::vector<TInputEvent>& out) override;
  void Wake() override;

  TSize ScreenSize() const override;
  TPoint PointerPosition() const override;
  void Beep() override;
  bool OpenAddress(const std::string& url) override;

  TMessageBoxId BeginMessageBox(const TMessageBoxRequest& request) override;
  std::optional<int> MessageBoxResult(TMessageBoxId id) override;
  void EndMessageBox(TMessageBoxId id) override;

  // A QMenu at the requested point; choosing an entry or dismissing the menu wakes the loop.
  TPopupMenuId BeginPopupMenu(const TPopupMenuRequest& request) override;
  std::optional<int> PopupMenuResult(TPopupMenuId id) override;
  void EndPopupMenu(TPopupMenuId id) override;

  // For measuring start-up: whether the window has been painted at least once, and a round
  // trip that returns when the X server has carried out every request sent so far.
  bool NativeWindowPainted(TNativeWindowId id) const;
  void SyncDisplay();

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};
