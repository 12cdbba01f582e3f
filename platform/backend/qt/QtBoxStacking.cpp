#include "platform/backend/qt/QtBoxStacking.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// The window's ancestor that is a child of the root (the window itself when it is one); 0 when
// the window is gone.
std::uint32_t TopLevelOf(xcb_connection_t* c, std::uint32_t window, std::uint32_t* rootOut) {
  // A window manager nests frames a few levels deep at most; the bound guards against a tree
  // that changes under us.
  for (int depth = 0; depth < 16; ++depth) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    if (tree == nullptr) return 0;
    const std::uint32_t parent = tree->parent;
    const std::uint32_t root = tree->root;
    if (rootOut) *rootOut = root;
    std::free(tree);
    if (parent == root || parent == XCB_NONE) return window;
    window = parent;
  }
  return 0;
}

}  // namespace

TQtBoxStacking::TQtBoxStacking(std::function<std::vector<QWidget*>()> ownWindows)
    : FOwnWindows(std::move(ownWindows)) {
  if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) FConnection = x11->connection();
  if (FConnection) QCoreApplication::instance()->installNativeEventFilter(this);
}

TQtBoxStacking::~TQtBoxStacking() {
  if (FConnection && QCoreApplication::instance())
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

void TQtBoxStacking::Follow(QWidget* box) {
  if (!FConnection || !box) return;
  FBox = box;
  FBoxWindow = static_cast<std::uint32_t>(box->winId());
  FTopLevel = 0;
  Track(FBoxWindow);
}

void TQtBoxStacking::Forget(QWidget* box) {
  if (!FConnection || box != FBox) return;
  if (FTopLevel && FTopLevel != FBoxWindow) {
    const std::uint32_t none = 0;
    xcb_change_window_attributes(FConnection, FTopLevel, XCB_CW_EVENT_MASK, &none);
  }
  FBox = nullptr;
  FBoxWindow = FTopLevel = 0;
  for (QWidget* w : FOwnWindows()) {
    const std::uint32_t mode = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(FConnection, static_cast<std::uint32_t>(w->winId()), XCB_CONFIG_WINDOW_STACK_MODE, &mode);
  }
  xcb_flush(FConnection);
}

void TQtBoxStacking::Track(std::uint32_t window) {
  const std::uint32_t top = TopLevelOf(FConnection, window, &FRoot);
  if (top == 0) return;
  if (top != FTopLevel) {
    if (FTopLevel && FTopLevel != FBoxWindow) {
      const std::uint32_t none = 0;
      xcb_change_window_attributes(FConnection, FTopLevel, XCB_CW_EVENT_MASK, &none);
    }
    FTopLevel = top;
    // Restacks of a frame are reported only to those who ask (the box's own window already
    // reports to Qt).
    if (FTopLevel != FBoxWindow) {
      const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
      xcb_change_window_attributes(FConnection, FTopLevel, XCB_CW_EVENT_MASK, &mask);
    }
  }
  KeepBelow();
}

bool TQtBoxStacking::IsOwn(std::uint32_t window) const {
  for (QWidget* w : FOwnWindows())
    if (static_cast<std::uint32_t>(w->winId()) == window) return true;
  return false;
}

bool TQtBoxStacking::OwnAboveBox() const {
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, FRoot), nullptr);
  if (tree == nullptr) return false;
  // Bottom first: anything of ours after the box stands above it.
  const xcb_window_t* children = xcb_query_tree_children(tree);
  const int count = xcb_query_tree_children_length(tree);
  bool boxSeen = false, above = false;
  for (int i = 0; i < count && !above; ++i) {
    if (children[i] == FTopLevel)
      boxSeen = true;
    else if (boxSeen && IsOwn(children[i]))
      above = true;
  }
  std::free(tree);
  return above;
}

void TQtBoxStacking::KeepBelow() {
  if (!FTopLevel) return;
  // Each one directly below the box: bottom first, so that their own order stays.
  for (QWidget* w : FOwnWindows()) {
    const std::uint32_t values[] = {FTopLevel, XCB_STACK_MODE_BELOW};
    xcb_configure_window(FConnection, static_cast<std::uint32_t>(w->winId()),
                         XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
  }
  xcb_flush(FConnection);
}

bool TQtBoxStacking::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (!FBox || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  switch (event->response_type & 0x7f) {
    case XCB_REPARENT_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
      if (e->window == FBoxWindow) Track(FBoxWindow);
      break;
    }
    case XCB_MAP_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
      if (e->window == FTopLevel || e->window == FBoxWindow) KeepBelow();
      break;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
      if (e->window == FTopLevel) KeepBelow();
      break;
    }
    default: break;
  }
  return false;  // Qt still sees every event
}
