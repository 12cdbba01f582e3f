#pragma once
// Keeps the program's own windows below its open message box on X11.
//
// The toolkit's windows bypass the window manager (override-redirect), so that they sit exactly
// where the toolkit puts them; the manager never stacks them, and the X server keeps them above
// every window the manager raises, the boxes included. A managed box therefore opens underneath
// the window that asked for it. The manager frames and restacks the box whenever it likes, so
// each time the box's top-level window (its frame, or the box itself on a bare server) is mapped
// or restacked, our windows are restacked directly below it. The box stays in the manager's
// "above" layer, so our windows stay above other programs' windows meanwhile.
//
// Works inside Qt's event dispatch as a native event filter, and only restacks X windows: no
// toolkit code runs there.
#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;
struct xcb_connection_t;

class TQtBoxStacking : public QAbstractNativeEventFilter {
 public:
  // ownWindows: the program's visible override-redirect windows, bottom first.
  explicit TQtBoxStacking(std::function<std::vector<QWidget*>()> ownWindows);
  ~TQtBoxStacking() override;

  // Starts keeping our windows below this (shown) box; the latest box wins.
  void Follow(QWidget* box);
  // Stops following the box and raises our windows again, as they were before it.
  void Forget(QWidget* box);

  // Puts our windows below the followed box again (after one of them was raised).
  void KeepBelow();

  // False when Qt does not run on X11 (there is nothing to keep then).
  bool Active() const { return FConnection != nullptr; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void Track(std::uint32_t window);
  bool IsOwn(std::uint32_t window) const;
  // Whether one of our windows stands above the box's top-level window.
  bool OwnAboveBox() const;

  std::function<std::vector<QWidget*>()> FOwnWindows;
  xcb_connection_t* FConnection = nullptr;
  std::uint32_t FRoot = 0;
  QWidget* FBox = nullptr;
  std::uint32_t FBoxWindow = 0;
  std::uint32_t FTopLevel = 0;  // the box's child of the root: its frame, or the box itself
};
