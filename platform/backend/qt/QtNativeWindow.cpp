#include "platform/backend/qt/QtNativeWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/backend/qt/QtManagerRelease.h"
#include "platform/backend/qt/QtScaleFactors.h"
#include "platform/graphics/Bitmap.h"

namespace pipsnip::detail {

int VirtualKeyOfQtKey(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return qtKey;  // the same codes as the virtual keys
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 0x70 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Return: case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    default: return 0;
  }
}

}  // namespace pipsnip::detail

namespace {

unsigned ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  unsigned shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ibsShift;
  if (modifiers & Qt::AltModifier) shift |= ibsAlt;
  if (modifiers & Qt::ControlModifier) shift |= ibsCtrl;
  if (buttons & Qt::LeftButton) shift |= ibsLeft;
  if (buttons & Qt::RightButton) shift |= ibsRight;
  if (buttons & Qt::MiddleButton) shift |= ibsMiddle;
  return shift;
}

TPointerButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return pbLeft;
    case Qt::RightButton: return pbRight;
    case Qt::MiddleButton: return pbMiddle;
    default: return pbNone;
  }
}

// At a device pixel ratio above 1 a position falls inside a toolkit pixel: it is that pixel.
TPoint ToPoint(const QPointF& p) { return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))}; }

}  // namespace

TQtNativeWindow::TQtNativeWindow(TNativeWindowId id, std::vector<TInputEvent>& sink)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus),
      FId(id),
      FSink(sink) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
}

void TQtNativeWindow::Present(const TBitmap& store, const TRect& dirty) {
  const int w = std::max(width(), 1);
  const int h = std::max(height(), 1);
  if (FImage.size() != QSize(w, h)) {
    FImage = QImage(w, h, QImage::Format_RGB32);
    FImage.fill(Qt::black);
  }
  const TRect area = IntersectRect(IntersectRect(dirty, Rect(0, 0, w, h)),
                                   Rect(0, 0, store.Width(), store.Height()));
  for (int y = area.Top; y < area.Bottom; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(FImage.scanLine(y));
    if (store.PixelFormat() == pf32bit) {
      // B, G, R, 0 is RGB32's byte order; RGB32 wants the alpha byte at 0xFF, which an X server
      // ignores but a Wayland compositor blends with.
      std::memcpy(row + area.Left, store.ScanLine(y) + std::size_t(area.Left) * 4,
                  std::size_t(area.Width()) * 4);
      for (int x = area.Left; x < area.Right; ++x) row[x] |= 0xFF000000u;
    } else {
      for (int x = area.Left; x < area.Right; ++x) {
        const TColor c = store.GetPixel(x, y);
        row[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
      }
    }
  }
  if (area.IsEmpty()) return;
  const QRect changed(area.Left, area.Top, area.Width(), area.Height());
  FStale = FStale.united(changed);
  update(changed);
}

void TQtNativeWindow::SetBypassManager(bool bypass) {
  if (BypassesManager() == bypass) return;
  const bool shown = isVisible();
  const QRect at = geometry();
  // Hides the window; tool, frameless, on top and no focus stay as they were.
  setWindowFlag(Qt::X11BypassWindowManagerHint, bypass);
  setGeometry(at);
  if (!shown) return;
  if (bypass) {
    // Shown again too early it would slide inside the manager's frame, clipped or hidden. A
    // busy desktop can keep its manager from letting go for a while; a broken one never does.
    const QDeadlineTimer deadline(3000);
    while (ManagerStillHolds(*this) && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  FPainted = false;
  show();
  // The manager maps the window in its own time, a compositor once its pixels are there: a box
  // shown before that could end up below it (sway stacks its XWayland windows in the order their
  // surfaces come). Only Qt's own dispatch runs meanwhile; input is queued as always.
  if (!bypass) {
    const QDeadlineTimer deadline(1000);
    while (!FPainted && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
}

const QImage& TQtNativeWindow::Scaled(int ratio) {
  const QSize size = FImage.size() * ratio;
  if (FScaled.size() != size) {
    FScaled = QImage(size, QImage::Format_RGB32);
    FStale = FImage.rect();
  }
  FScaled.setDevicePixelRatio(ratio);
  const QRect area = FStale.intersected(FImage.rect());
  FStale = QRect();
  const auto n = static_cast<std::size_t>(ratio);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* from = reinterpret_cast<const std::uint32_t*>(FImage.constScanLine(y));
    auto* first = reinterpret_cast<std::uint32_t*>(FScaled.scanLine(y * ratio));
    for (int x = area.left(); x <= area.right(); ++x) std::fill_n(first + std::size_t(x) * n, n, from[x]);
    for (int copy = 1; copy < ratio; ++copy)
      std::memcpy(FScaled.scanLine(y * ratio + copy) + std::size_t(area.left()) * n * 4,
                  first + std::size_t(area.left()) * n, std::size_t(area.width()) * n * 4);
  }
  return FScaled;
}

void TQtNativeWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect r = event->rect();
  if (FImage.isNull()) {
    painter.fillRect(r, Qt::black);
  } else {
    const int ratio = pipsnip::detail::WholeDevicePixelRatio(devicePixelRatio());
    if (ratio == 1) {
      painter.drawImage(r.topLeft(), FImage, r);
    } else {
      // Already at the device's pixels: drawn one to one, nothing left for Qt to scale.
      painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
      painter.drawImage(QRectF(r), Scaled(ratio), QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
    }
  }
  FPainted = true;
}

void TQtNativeWindow::Pointer(TInputEventKind kind, QMouseEvent* event) {
  FSink.push_back(TInputEvent::Pointer(kind, FId, ToPoint(event->globalPosition()),
                                       ButtonOf(event->button()),
                                       ShiftOf(event->modifiers(), event->buttons())));
}

void TQtNativeWindow::mouseMoveEvent(QMouseEvent* e) { Pointer(iekPointerMove, e); }
void TQtNativeWindow::mousePressEvent(QMouseEvent* e) { Pointer(iekPointerDown, e); }
void TQtNativeWindow::mouseReleaseEvent(QMouseEvent* e) { Pointer(iekPointerUp, e); }
void TQtNativeWindow::mouseDoubleClickEvent(QMouseEvent* e) { Pointer(iekPointerDoubleClick, e); }

void TQtNativeWindow::enterEvent(QEnterEvent* event) {
  FSink.push_back(TInputEvent::Pointer(iekPointerEnter, FId, ToPoint(event->globalPosition()),
                                       pbNone, ShiftOf(event->modifiers(), event->buttons())));
}

void TQtNativeWindow::leaveEvent(QEvent*) {
  const QPoint p = QCursor::pos();
  FSink.push_back(TInputEvent::Pointer(iekPointerLeave, FId, {p.x(), p.y()}, pbNone, 0));
}

void TQtNativeWindow::closeEvent(QCloseEvent* event) {
  // The toolkit decides whether the form closes; it destroys this window if it does.
  event->ignore();
  FSink.push_back(TInputEvent::CloseRequest(FId));
}

void TQtNativeWindow::Key(TInputEventKind kind, QKeyEvent* event) {
  const unsigned shift = ShiftOf(event->modifiers(), {});
  FSink.push_back(TInputEvent::KeyEvent(kind, FId, pipsnip::detail::VirtualKeyOfQtKey(event->key()),
                                        shift));
  if (kind == iekKeyDown && !event->text().isEmpty() && event->text().at(0).isPrint())
    FSink.push_back(TInputEvent::KeyEvent(iekKeyChar, FId, 0, shift, event->text().toStdString()));
}

void TQtNativeWindow::keyPressEvent(QKeyEvent* e) { Key(iekKeyDown, e); }
void TQtNativeWindow::keyReleaseEvent(QKeyEvent* e) { Key(iekKeyUp, e); }
