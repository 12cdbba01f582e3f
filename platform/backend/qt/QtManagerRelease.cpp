/*
 * Tells whether the X window manager still holds the widget's window, judged first by whether it
 * is reparented under a frame and otherwise by its WM_STATE property. Off X11, or when any reply
 * fails, the answer is false.
 */
#include "platform/backend/qt/QtManagerRelease.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Owns an xcb reply and frees it with std::free when it goes out of scope.
template <typename T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  // The only_if_exists flag of 1 keeps a missing atom from being created, so the reply carries
  // XCB_ATOM_NONE instead.
  TReply<xcb_intern_atom_reply_t> r(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::uint16_t(std::strlen(name)), name), nullptr), std::free);
  return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

}  // namespace

bool ManagerStillHolds(const QWidget& window) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return false;
  const auto id = static_cast<xcb_window_t>(window.winId());
  TReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr), std::free);
  if (!tree) return false;
  // A parent other than the root is a manager's frame.
  if (tree->parent != tree->root) return true;
  const xcb_atom_t wmState = Atom(c, "WM_STATE");
  if (wmState == XCB_ATOM_NONE) return false;
  TReply<xcb_get_property_reply_t> state(
      xcb_get_property_reply(c, xcb_get_property(c, 0, id, wmState, wmState, 0, 1), nullptr), std::free);
  // The request reads one 32-bit unit, so fewer than 4 bytes means the property is absent.
  if (!state || xcb_get_property_value_length(state.get()) < 4) return false;
  std::uint32_t value = 0;
  std::memcpy(&value, xcb_get_property_value(state.get()), sizeof value);
  // 1 normal, 3 iconic; 0 is withdrawn.
  return value == 1 || value == 3;
}
