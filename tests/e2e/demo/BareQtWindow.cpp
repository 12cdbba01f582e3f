// The peer for the start-up benchmark: the least a Qt program does to put a window of the same
// size on screen. Prints the wall-clock time (ns) once its first frame is on the display.
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

namespace {

class TBareWindow : public QWidget {
 public:
  bool Painted = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor(0, 128, 128));
    Painted = true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TBareWindow window;
  window.setGeometry(100, 80, 246, 203);  // the toolkit demo's window with its frame
  window.show();
  while (!window.Painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QCoreApplication::processEvents();
  if (auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>()) {
    xcb_connection_t* c = x11->connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  }
  std::cout << std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count()
            << std::endl;
  return 0;
}
