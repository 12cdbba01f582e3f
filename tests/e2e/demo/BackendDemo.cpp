// A small program for the end-to-end tests: it drives the desktop backend directly and draws
// scenes whose every pixel it can compute again, so that a screen capture can be checked.
//
//   backenddemo shape          a shaped window with a disc-cut "child" at (100, 80), until closed
//   backenddemo move           a 606x623 window sliding in from x = -620 in 32-pixel steps every
//                              20 ms to the middle of the screen, then staying there
//   backenddemo dialog         a Yes/No box while a 20 ms timer ticks; prints the answer and ticks
//   backenddemo desktop        the bell and opening an address
//   backenddemo first-frame    prints the wall-clock time (ns) once the first frame is on screen
//   backenddemo check <scene> <capture.ppm>
//                              compares a capture of the whole screen with what the scene's final
//                              state must show (black outside the window's shape)
// Everything it prints goes to standard output, one line per fact.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/DesktopBackend.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Region.h"

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

constexpr TColor kFormColor = RGB(0, 128, 128);

struct TScene {
  TRect Final;  // where the window ends, in screen pixels
  TPoint Start;
};

TScene ShapeScene() { return {Bounds(100, 80, 240, 180), {100, 80}}; }

TScene MoveScene(TSize screen) {
  const int w = 606, h = 623;
  const int x = (screen.cx - w) / 2, y = (screen.cy - h) / 2;
  return {Bounds(x, y, w, h), {-620, y}};
}

// The window's own shape: the top-left corner notched, the bottom-right corner cut on a
// diagonal, built from rows of runs as a window region would be.
TRegion WindowShape(int w, int h) {
  const int notch = std::min(w, h) / 6;
  TRegionBuilder builder;
  for (int y = 0; y < h; ++y) {
    const int left = y < notch ? notch : 0;
    const int cut = y - (h - notch);  // rows of the diagonal cut get shorter
    const int right = cut > 0 ? w - cut : w;
    builder.AddRun(y, left, right);
  }
  return builder.Finish();
}

bool InChild(int x, int y, int w, int h) {
  const int r = std::min(w, h) / 3;
  const int dx = x - w / 2, dy = y - h / 2;
  return dx * dx + dy * dy < r * r;
}

// What the toolkit would compose: the form colour, and inside the child's disc the child's paint
// (stripes and a diagonal, so a shifted or scaled copy would not match).
TColor ScenePixel(int x, int y, int w, int h) {
  if (!InChild(x, y, w, h)) return kFormColor;
  if (x - y == 0 || x - y == 1) return RGB(0, 0, 255);
  return (y / 4) % 2 ? RGB(255, 0, 0) : RGB(255, 255, 0);
}

void PaintScene(TBitmap& store) {
  const int w = store.Width(), h = store.Height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) store.SetPixel(x, y, ScenePixel(x, y, w, h));
}

// Runs the backend until done() is true, a close request comes or the limit passes, calling tick
// every interval (one tick when late, never a backlog). False unless done() ended it.
bool Run(TBackend& backend, milliseconds interval, const std::function<void()>& tick,
         const std::function<bool()>& done, milliseconds limit) {
  const auto end = steady_clock::now() + limit;
  auto next = steady_clock::now() + interval;
  std::vector<TInputEvent> events;
  while (!done()) {
    auto now = steady_clock::now();
    if (now >= end) return false;
    if (tick && now >= next) {
      tick();
      next += interval;
      if (next <= now) next = now + interval;
      continue;
    }
    const auto until = tick ? std::min(next, end) : end;
    events.clear();
    backend.PumpEvents(ceil<milliseconds>(until - now), events);
    for (const auto& e : events)
      if (e.Kind == iekCloseRequest) return false;
  }
  return true;
}

struct TShownWindow {
  TNativeWindowId Id = 0;
  std::unique_ptr<TBitmap> Store;
};

TShownWindow ShowScene(TBackend& backend, const TScene& scene, const std::string& title) {
  const int w = scene.Final.Width(), h = scene.Final.Height();
  TShownWindow shown;
  shown.Store = std::make_unique<TBitmap>(w, h);
  PaintScene(*shown.Store);
  shown.Id = backend.CreateNativeWindow(Bounds(scene.Start.X, scene.Start.Y, w, h), title);
  const TRegion shape = WindowShape(w, h);
  backend.SetNativeWindowShape(shown.Id, &shape);
  backend.PresentNativeWindow(shown.Id, *shown.Store, Rect(0, 0, w, h));
  backend.SetNativeWindowVisible(shown.Id, true);
  return shown;
}

int Shape(TBackend& backend) {
  auto shown = ShowScene(backend, ShapeScene(), "Pipsnip shape demo");
  std::cout << "ready" << std::endl;
  Run(backend, 0ms, nullptr, [] { return false; }, 60s);
  return 0;
}

int Move(TBackend& backend) {
  const TScene scene = MoveScene(backend.ScreenSize());
  auto shown = ShowScene(backend, scene, "Pipsnip move demo");
  TRect bounds = Bounds(scene.Start.X, scene.Start.Y, scene.Final.Width(), scene.Final.Height());
  std::cout << "ready" << std::endl;
  // Give the harness a moment to find the window before it starts moving.
  Run(backend, 0ms, nullptr, [] { return false; }, 1s);
  auto step = [&] {
    const int x = std::min(bounds.Left + 32, scene.Final.Left);
    bounds = OffsetRect(bounds, x - bounds.Left, 0);
    backend.SetNativeWindowBounds(shown.Id, bounds);
    std::cout << "at " << bounds.Left << ' ' << bounds.Top << std::endl;
  };
  Run(backend, 20ms, step, [&] { return bounds.Left == scene.Final.Left; }, 10s);
  std::cout << "arrived" << std::endl;
  Run(backend, 0ms, nullptr, [] { return false; }, 60s);
  return 0;
}

int Dialog(TBackend& backend) {
  auto shown = ShowScene(backend, ShapeScene(), "Pipsnip dialog demo");
  int ticks = 0;
  TMessageBoxSpec spec;
  spec.Caption = "確認";
  spec.Text = "スタンプを保存しますか?";
  spec.Icon = mbiQuestion;
  spec.Buttons = {{"はい(&Y)", 6}, {"いいえ(&N)", 7}};
  spec.DefaultButton = 0;
  spec.EscapeButton = 1;
  const TMessageBoxId box = backend.BeginMessageBox(spec);
  std::cout << "box open" << std::endl;
  std::optional<int> result;
  const bool answered = Run(
      backend, 20ms, [&] { ++ticks; }, [&] { return (result = backend.MessageBoxResult(box)).has_value(); },
      30s);
  backend.EndMessageBox(box);
  const char* name = !answered ? "none" : *result == 6 ? "Yes" : *result == 7 ? "No" : "other";
  std::cout << "result " << name << " ticks " << ticks << std::endl;
  return answered ? 0 : 1;
}

int Desktop(TBackend& backend) {
  backend.Beep();
  std::cout << "beep" << std::endl;
  const bool opened = backend.OpenAddress("https://example.org/pipsnip");
  std::cout << "open address " << (opened ? "started" : "failed") << std::endl;
  // Let whatever the desktop started report back before ending.
  Run(backend, 0ms, nullptr, [] { return false; }, 500ms);
  std::cout << "alive" << std::endl;
  return 0;
}

int FirstFrame(TBackend& backend) {
  auto* qt = dynamic_cast<TQtBackend*>(&backend);
  if (!qt) {
    std::cerr << "first-frame needs the Qt backend\n";
    return 2;
  }
  auto shown = ShowScene(backend, ShapeScene(), "Pipsnip first frame");
  Run(backend, 1ms, [] {}, [&] { return qt->NativeWindowPainted(shown.Id); }, 10s);
  qt->SyncDisplay();
  std::cout << duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count()
            << std::endl;
  return 0;
}

// Reads a binary PPM (P6, maxval 255).
bool ReadPpm(const std::string& path, int& w, int& h, std::vector<std::uint8_t>& rgb) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  if (!(in >> magic >> w >> h >> maxval) || magic != "P6" || maxval != 255 || w <= 0 || h <= 0)
    return false;
  in.get();
  rgb.resize(std::size_t(w) * h * 3);
  return bool(in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size())));
}

int Check(const std::string& sceneName, const std::string& path) {
  int sw = 0, sh = 0;
  std::vector<std::uint8_t> rgb;
  if (!ReadPpm(path, sw, sh, rgb)) {
    std::cout << "cannot read " << path << std::endl;
    return 2;
  }
  TScene scene;
  if (sceneName == "shape")
    scene = ShapeScene();
  else if (sceneName == "move")
    scene = MoveScene({sw, sh});
  else
    return 2;
  const TRect f = scene.Final;
  const TRegion shape = WindowShape(f.Width(), f.Height());
  int wrong = 0, inside = 0;
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) {
      const int wx = x - f.Left, wy = y - f.Top;
      const bool shown = f.Contains({x, y}) && shape.Contains(wx, wy);
      inside += shown;
      const TColor want = shown ? ScenePixel(wx, wy, f.Width(), f.Height()) : clBlack;
      const std::uint8_t* p = &rgb[(std::size_t(y) * sw + x) * 3];
      if (RGB(p[0], p[1], p[2]) != want && wrong++ < 5)
        std::cout << "pixel " << x << ',' << y << " is " << int(p[0]) << ' ' << int(p[1]) << ' '
                  << int(p[2]) << ", want " << GetRValue(want) << ' ' << GetGValue(want) << ' '
                  << GetBValue(want) << std::endl;
    }
  std::cout << "checked " << sw << 'x' << sh << ", " << inside << " window pixels, " << wrong
            << " wrong" << std::endl;
  return wrong == 0 && inside > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "check") return Check(args[1], args[2]);
  if (args.size() != 1) {
    std::cerr << "usage: backenddemo shape|move|dialog|desktop|first-frame|check <scene> <ppm>\n";
    return 2;
  }
  std::unique_ptr<TBackend> backend = CreateDesktopBackend();
  std::cout << "backend " << backend->Name() << std::endl;
  const std::string& mode = args[0];
  if (mode == "shape") return Shape(*backend);
  if (mode == "move") return Move(*backend);
  if (mode == "dialog") return Dialog(*backend);
  if (mode == "desktop") return Desktop(*backend);
  if (mode == "first-frame") return FirstFrame(*backend);
  std::cerr << "unknown mode " << mode << "\n";
  return 2;
}
