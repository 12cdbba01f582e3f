#pragma once
// One toolkit top-level window on the X display: a frameless tool window kept on top that never
// takes the keyboard focus. While it enters it is outside the window manager's reach
// (override-redirect), so that it sits exactly where the toolkit puts it, off-screen included;
// afterwards the manager stacks it, which compositing managers need in order to show a message
// box above it (they paint every unmanaged window above every managed one). It shows a copy of the toolkit's backing store pixel for pixel
// (N by N device pixels each at a whole device pixel ratio N, never smoothed) and turns Qt's
// input into TInputEvents.
#include <QImage>
#include <QWidget>

#include <vector>

#include "platform/backend/Backend.h"

class TQtNativeWindow : public QWidget {
 public:
  TQtNativeWindow(TNativeWindowId id, std::vector<TInputEvent>& sink);

  // Copies the dirty part of the store (window coordinates) and schedules its repaint.
  void Present(const TBitmap& store, const TRect& dirty);
  // True once a paint has put the window's pixels on the display.
  bool Painted() const { return FPainted; }

  // Whether the window bypasses the window manager. A change unmaps a shown window and maps it
  // again at the same place, since X takes the change only while the window is unmapped.
  bool BypassesManager() const { return windowFlags().testFlag(Qt::X11BypassWindowManagerHint); }
  void SetBypassManager(bool bypass);
  // What the toolkit says: the window is moving in on its own.
  bool Entering = true;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void Pointer(TInputEventKind kind, QMouseEvent* event);
  void Key(TInputEventKind kind, QKeyEvent* event);

  // The device pixels of the store at the window's ratio, brought up to date from FImage.
  const QImage& Scaled(int ratio);

  TNativeWindowId FId;
  std::vector<TInputEvent>& FSink;
  QImage FImage;   // the store, one pixel per toolkit pixel
  QImage FScaled;  // FImage with each pixel N by N; unused at ratio 1
  QRect FStale;    // the part of FScaled that FImage has changed since
  bool FPainted = false;
};

namespace pipsnip::detail {
// The classic virtual-key code of a Qt key; 0 for keys the toolkit does not know.
int VirtualKeyOfQtKey(int qtKey);
}  // namespace pipsnip::detail
