// Helpers for the program's end-to-end test on X11:
//   programprobe box <caption> <icon: none|warning|error> <text>
//                      shows the message box the toolkit would show for that text (through the
//                      Qt backend, as the program does), prints "box open", waits for an answer
//   programprobe cover
//                      another program's ordinary window, titled "cover", over the middle of
//                      the screen, until it is ended
//   programprobe click <window id> <x> <y> <seconds>
//                      clicks the window's point (x, y) again and again, wherever the window has
//                      moved meanwhile, until the window is gone or the time is up (once at
//                      least); a negative x counts from the window's right edge
//   programprobe track <window id> [stall=<pid>] <file...>
//                      prints the window's left edge on the screen while it is viewable, then
//                      1 when the screen shows the window's own middle row there (0 when a
//                      compositor paints something else), then 1 or 0 for each file (there or
//                      not), each time one of these changes, until the window is gone; it
//                      samples far more often than a tool started per sample could. With a
//                      pid (a window manager's), stops that process for 1 s the moment the
//                      first file is there, as a busy desktop can stall its manager; says
//                      "tracking" on standard error once it samples
#include <signal.h>
#include <sys/stat.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QWidget>

#include "platform/backend/qt/QtBackend.h"

namespace {

// Sends a press and a release of the left button at the window's point (x, y), with the
// screen position it has at this moment. False once the window no longer exists.
bool ClickOnce(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, int x, int y) {
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
  if (g == nullptr) return false;
  const int left = g->x, top = g->y;
  if (x < 0) x += g->width;
  std::free(g);
  for (std::uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
    xcb_button_press_event_t event{};
    event.response_type = type;
    event.detail = 1;
    event.time = XCB_CURRENT_TIME;
    event.root = root;
    event.event = window;
    event.root_x = static_cast<std::int16_t>(left + x);
    event.root_y = static_cast<std::int16_t>(top + y);
    event.event_x = static_cast<std::int16_t>(x);
    event.event_y = static_cast<std::int16_t>(y);
    event.state = type == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_1 : 0;
    event.same_screen = 1;
    xcb_send_event(c, 0, window, type == XCB_BUTTON_PRESS ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE,
                   reinterpret_cast<const char*>(&event));
  }
  xcb_flush(c);
  return true;
}

int Click(xcb_window_t window, int x, int y, double seconds) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 1;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int clicks = 0;
  while (ClickOnce(c, root, window, x, y)) {
    ++clicks;
    if (std::chrono::steady_clock::now() >= end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::cout << "clicks " << clicks << std::endl;
  xcb_disconnect(c);
  return 0;
}

// One row of a drawable's pixels, x and width in its own coordinates; empty when unreadable.
std::vector<std::uint32_t> Row(xcb_connection_t* c, xcb_drawable_t drawable, int x, int y, int width) {
  std::vector<std::uint32_t> row;
  if (width <= 0) return row;
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      c,
      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                    static_cast<std::uint16_t>(width), 1, ~0u),
      nullptr);
  if (image == nullptr) return row;
  if (xcb_get_image_data_length(image) >= width * 4) {
    row.resize(static_cast<std::size_t>(width));
    std::memcpy(row.data(), xcb_get_image_data(image), row.size() * 4);
    for (std::uint32_t& pixel : row) pixel &= 0xffffffu;
  }
  std::free(image);
  return row;
}

// Whether the screen shows the window: its own middle row (what it drew, which a compositor
// keeps apart) against the root's pixels at the same place, the part on the screen only. A
// compositor that paints the window under another, or not yet, shows other pixels there.
bool Seen(xcb_connection_t* c, xcb_window_t window, xcb_window_t root, int left, int top, int width, int height) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const int y = height / 2;
  if (top + y < 0 || top + y >= screen->height_in_pixels) return false;
  const int from = std::max(0, -left), to = std::min(width, screen->width_in_pixels - left);
  const std::vector<std::uint32_t> own = Row(c, window, from, y, to - from);
  const std::vector<std::uint32_t> shown = Row(c, root, left + from, top + y, to - from);
  if (own.empty() || own.size() != shown.size()) return false;
  std::size_t same = 0;
  for (std::size_t i = 0; i < own.size(); ++i) same += own[i] == shown[i];
  return same * 10 >= own.size() * 9;
}

int Track(xcb_window_t window, pid_t stall, char** files, int count) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 1;
  // The test holds the program until the probe is sampling.
  std::cerr << "tracking" << std::endl;
  std::string last;
  std::optional<std::chrono::steady_clock::time_point> resume;
  while (true) {
    if (stall > 0 && !resume && count > 0) {
      struct stat info {};
      if (::stat(files[0], &info) == 0) {
        ::kill(stall, SIGSTOP);
        resume = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
      }
    }
    if (resume && std::chrono::steady_clock::now() >= *resume) {
      ::kill(stall, SIGCONT);
      stall = 0;
    }
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (g == nullptr) break;
    // Only where it can be seen: a window manager taking the window over maps it again.
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool viewable = a != nullptr && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    if (!viewable) {
      std::free(g);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    // On the screen: a window manager that takes the window over puts it into a frame.
    xcb_translate_coordinates_reply_t* at =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, g->root, 0, 0), nullptr);
    if (at == nullptr) {
      std::free(g);
      break;
    }
    std::string line = std::to_string(at->dst_x);
    line += Seen(c, window, g->root, at->dst_x, at->dst_y, g->width, g->height) ? " 1" : " 0";
    std::free(at);
    std::free(g);
    for (int i = 0; i < count; ++i) {
      struct stat info {};
      line += ::stat(files[i], &info) == 0 ? " 1" : " 0";
    }
    if (line != last) std::cout << line << std::endl;
    last = line;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  xcb_disconnect(c);
  return 0;
}

int Box(const std::string& caption, const std::string& icon, const std::string& text) {
  auto backend = TQtBackend::Open();
  if (!backend) return 1;
  TMessageBoxRequest request;
  request.Caption = caption;
  request.Text = text;
  request.Icon = icon == "error" ? mbiError : icon == "warning" ? mbiWarning : mbiNone;
  request.Buttons = {{"OK", 1}};
  const TMessageBoxId box = backend->BeginMessageBox(request);
  std::cout << "box open" << std::endl;
  std::vector<TInputEvent> input;
  while (!backend->MessageBoxResult(box)) backend->PumpEvents(std::chrono::milliseconds(50), input);
  backend->EndMessageBox(box);
  return 0;
}

int Cover(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("cover"));
  window.setPalette(QPalette(QColor(0, 128, 128)));
  window.setAutoFillBackground(true);
  window.setGeometry(50, 50, 900, 650);
  window.show();
  window.activateWindow();
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "click" && argc == 6)
    return Click(static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)), std::atoi(argv[3]), std::atoi(argv[4]),
                 std::atof(argv[5]));
  if (mode == "box" && argc == 5) return Box(argv[2], argv[3], argv[4]);
  if (mode == "cover") return Cover(argc, argv);
  if (mode == "track" && argc >= 3) {
    const bool stalls = argc >= 4 && std::strncmp(argv[3], "stall=", 6) == 0;
    const pid_t stall = stalls ? static_cast<pid_t>(std::atoi(argv[3] + 6)) : 0;
    const int first = stalls ? 4 : 3;
    return Track(static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)), stall, argv + first, argc - first);
  }
  std::cerr << "usage: programprobe box <caption> <none|warning|error> <text> | programprobe click <window id> <x> <y> "
               "<seconds> | programprobe cover | programprobe track <window id> [stall=<pid>] <file...>\n";
  return 2;
}
