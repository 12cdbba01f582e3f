// A small toolkit program for the end-to-end tests: a tool window with a disc-cut child control,
// run by TApplication on the desktop backend. Each mode prints one line per fact.
//
//   toolkitdemo shape <dir>     the form at (100, 80), its top-left corner notched by a window
//                               region; once on screen writes the scene to <dir>, prints "ready"
//   toolkitdemo move <dir>      a 606x623 form started at x = -620, moved by a 20 ms timer in
//                               32-pixel steps to the middle of the screen; writes the scene on
//                               arrival
//   toolkitdemo dialog          a Yes/No MessageDlg while a 20 ms timer ticks; prints the answer
//                               and the ticks seen while the box was open
//   toolkitdemo desktop         MessageBeep and OpenAddress, then half a second of loop
//   toolkitdemo first-frame     prints the wall-clock time (ns) once the first frame is on screen
//   toolkitdemo check <dir> <capture.ppm>
//                               compares a capture of the whole screen with the scene written to
//                               <dir>: the backing store inside the window's shape, black outside,
//                               and the store showing the child's paint inside its disc and the
//                               form colour around it
//
// The scene in <dir>: store.bmp (the form's backing store), shape.bmp (white where the window's
// shape holds) and scene.txt ("window L T W H child X Y W H", the child in window coordinates).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/program/DesktopBackend.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/base/Translate.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Region.h"
#include "platform/ui/Application.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowManager.h"

namespace {

constexpr TColor kFormColor = RGB(0, 128, 128);

// A disc of diameter d inside a d x d square.
bool InDisc(int x, int y, int d) {
  const int dx = 2 * x + 1 - d, dy = 2 * y + 1 - d;  // doubled, from the centre of the pixel
  return dx * dx + dy * dy < d * d;
}

// The child's paint: stripes four rows high and a diagonal two pixels wide, so that a shifted or
// scaled copy would not match.
constexpr TColor kDiagonalColor = RGB(0, 0, 255);
TColor StripeColor(int y) { return (y / 4) % 2 ? RGB(255, 0, 0) : RGB(255, 255, 0); }
TColor ChildPixel(int x, int y) { return x - y == 0 || x - y == 1 ? kDiagonalColor : StripeColor(y); }

TRegion DiscRegion(int d) {
  TRegionBuilder builder;
  for (int y = 0; y < d; ++y) {
    int x0 = 0;
    while (x0 < d && !InDisc(x0, y, d)) ++x0;
    if (x0 < d) builder.AddRun(y, x0, d - x0);
  }
  return builder.Finish();
}

// The form's own shape: the top-left corner notched.
TRegion NotchedRegion(int w, int h, int notch) {
  TRegionBuilder builder;
  for (int y = 0; y < h; ++y) builder.AddRun(y, y < notch ? notch : 0, w);
  return builder.Finish();
}

class TDisc : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;

 protected:
  void Paint() override {
    TCanvas& canvas = *Canvas();
    for (int y = 0; y < Height(); y += 4) {
      canvas.Brush()->SetColor(StripeColor(y));
      canvas.FillRect(Rect(0, y, Width(), y + 4));
    }
    for (int x = 0; x < Width(); ++x) {
      canvas.SetPixel(x, x, kDiagonalColor);
      if (x > 0) canvas.SetPixel(x, x - 1, kDiagonalColor);
    }
  }
};

class TDemoForm : public TForm {
 public:
  explicit TDemoForm(TComponent* AOwner) : TForm(AOwner) {
    SetBorderStyle(bsToolWindow);
    SetColor(kFormColor);
    FDisc = new TDisc(this);
    FDisc->SetParent(this);
    FWatch = NewTimer(10, &TDemoForm::Watch);
  }

  // Sets the scene up for a mode; false for an unknown one.
  bool Start(const std::string& mode, const std::string& dir) {
    FMode = mode;
    FDir = dir;
    if (mode == "move") {
      const TSize screen = Application->Backend().ScreenSize();
      Layout("Pipsnip move demo", 600, 600);
      SetTop((screen.cy - Height()) / 2);
      SetLeft(-620);
      FTarget = (screen.cx - Width()) / 2;
      return true;
    }
    Layout("Pipsnip " + mode + " demo", 240, 180);
    SetLeft(100);
    SetTop(80);
    if (mode == "shape") {
      SetWindowRgn(Handle(), std::make_unique<TRegion>(NotchedRegion(Width(), Height(), 30)), true);
      return true;
    }
    if (mode == "dialog") {
      NewTimer(20, &TDemoForm::Tick);
      FStarter = NewTimer(100, &TDemoForm::AskDialog);
      return true;
    }
    if (mode == "desktop") {
      FStarter = NewTimer(100, &TDemoForm::UseDesktop);
      return true;
    }
    if (mode != "first-frame") return false;
    FWatch->SetInterval(1);  // the measured time includes how late the watch notices
    return true;
  }

  bool Reentered() const { return FReentered; }

 private:
  TTimer* NewTimer(unsigned interval, void (TDemoForm::*handler)(TObject*)) {
    auto* timer = new TTimer(this);
    timer->SetInterval(interval);
    timer->SetOnTimer(TNotifyEvent::Bind(this, handler));
    return timer;
  }

  void Layout(const std::string& caption, int clientWidth, int clientHeight) {
    SetCaption(caption);
    SetClientWidth(clientWidth);
    SetClientHeight(clientHeight);
    const int d = std::min(clientWidth, clientHeight) * 2 / 3;
    FDisc->SetBounds((clientWidth - d) / 2, (clientHeight - d) / 2, d, d);
    SetWindowRgn(FDisc->Handle(), std::make_unique<TRegion>(DiscRegion(d)), true);
  }

  // Whether the form's pixels have reached the display.
  bool OnScreen() {
    TWindowManager& windows = Application->WindowManager();
    if (windows.HasPendingWork()) return false;
    auto* qt = dynamic_cast<TQtBackend*>(&Application->Backend());
    if (qt == nullptr) return true;
    if (!qt->NativeWindowPainted(windows.NativeId(Handle()))) return false;
    qt->SyncDisplay();
    return true;
  }

  // Waits for the first frame on screen, then starts what the mode does next.
  void Watch(TObject*) {
    if (!OnScreen()) return;
    FWatch->SetEnabled(false);
    if (FMode == "first-frame") {
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      std::cout << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() << std::endl;
      Application->Terminate();
    } else if (FMode == "shape") {
      WriteScene();
      std::cout << "ready" << std::endl;
    } else if (FMode == "move") {
      std::cout << "ready" << std::endl;
      // Give the harness a moment to find the window before it starts moving.
      FStarter = NewTimer(1000, &TDemoForm::StartMoving);
    }
  }

  void StartMoving(TObject*) {
    FStarter->SetEnabled(false);
    NewTimer(20, &TDemoForm::Step);
  }

  void Step(TObject* Sender) {
    if (Left() >= FTarget) return;
    SetLeft(std::min(Left() + 32, FTarget));
    std::cout << "at " << Left() << ' ' << Top() << std::endl;
    if (Left() < FTarget) return;
    static_cast<TTimer*>(Sender)->SetEnabled(false);
    // Moving a window leaves its backing store alone: the store on arrival is the scene.
    WriteScene();
    std::cout << "arrived" << std::endl;
  }

  void Tick(TObject*) {
    if (!FBoxOpen) return;
    if (++FBoxTicks == 1) std::cout << "box open" << std::endl;
    if (FBoxTicks == 10) std::cout << "ten ticks" << std::endl;
  }

  // Stays enabled while the box is open: the loop must not call it again meanwhile.
  void AskDialog(TObject*) {
    if (FInDialog) {
      FReentered = true;
      return;
    }
    FInDialog = true;
    FBoxOpen = true;
    const TModalResult answer = MessageDlg(Translate("スタンプを保存しますか?"), mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0);
    FBoxOpen = false;
    FStarter->SetEnabled(false);
    const char* name = answer == mrYes ? "Yes" : answer == mrNo ? "No" : "other";
    std::cout << "result " << name << " ticks " << FBoxTicks << std::endl;
    if (FReentered) std::cout << "the starting timer ran again inside its own handler" << std::endl;
    Application->Terminate();
  }

  void UseDesktop(TObject*) {
    if (FDesktopUsed) {
      std::cout << "alive" << std::endl;
      Application->Terminate();
      return;
    }
    FDesktopUsed = true;
    MessageBeep(MB_OK);
    std::cout << "beep" << std::endl;
    const bool opened = OpenAddress("https://example.org/pipsnip");
    std::cout << "open address " << (opened ? "started" : "failed") << std::endl;
    // Let whatever the desktop started report back before ending.
    FStarter->SetInterval(500);
  }

  void WriteScene() {
    TWindowManager& windows = Application->WindowManager();
    const TBitmap* store = windows.BackingStore(Handle());
    TBitmap copy;
    copy.Assign(store);
    copy.SaveToFile(FDir + "/store.bmp");

    TBitmap shape(Width(), Height());
    const TRegion* region = windows.Region(Handle());
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x)
        shape.SetPixel(x, y, !region || region->Contains(x, y) ? clWhite : clBlack);
    shape.SaveToFile(FDir + "/shape.bmp");

    const TPoint client = ClientOffset();
    std::ofstream(FDir + "/scene.txt") << "window " << Left() << ' ' << Top() << ' ' << Width() << ' '
                                       << Height() << " child " << client.X + FDisc->Left() << ' '
                                       << client.Y + FDisc->Top() << ' ' << FDisc->Width() << ' '
                                       << FDisc->Height() << '\n';
  }

  TDisc* FDisc = nullptr;
  TTimer* FWatch = nullptr;
  TTimer* FStarter = nullptr;
  std::string FMode;
  std::string FDir;
  int FTarget = 0;
  int FBoxTicks = 0;
  bool FBoxOpen = false;
  bool FInDialog = false;
  bool FReentered = false;
  bool FDesktopUsed = false;
};

// Reads a binary PPM (P6, maxval 255).
bool ReadPpm(const std::string& path, int& w, int& h, std::vector<std::uint8_t>& rgb) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  if (!(in >> magic >> w >> h >> maxval) || magic != "P6" || maxval != 255 || w <= 0 || h <= 0) return false;
  in.get();
  rgb.resize(std::size_t(w) * h * 3);
  return bool(in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size())));
}

// Counts a wrong pixel, describing the first few.
void Wrong(int& wrong, const char* where, int x, int y, TColor is, TColor want) {
  if (wrong++ >= 5) return;
  std::cout << where << " pixel " << x << ',' << y << " is " << GetRValue(is) << ' ' << GetGValue(is) << ' '
            << GetBValue(is) << ", want " << GetRValue(want) << ' ' << GetGValue(want) << ' ' << GetBValue(want)
            << std::endl;
}

int Check(const std::string& dir, const std::string& capture) {
  int sw = 0, sh = 0;
  std::vector<std::uint8_t> rgb;
  TRect window, child;
  std::string w1, w2;
  std::ifstream scene(dir + "/scene.txt");
  if (!(scene >> w1 >> window.Left >> window.Top >> window.Right >> window.Bottom >> w2 >> child.Left >>
        child.Top >> child.Right >> child.Bottom) ||
      !ReadPpm(capture, sw, sh, rgb)) {
    std::cout << "cannot read the scene in " << dir << " or the capture " << capture << std::endl;
    return 2;
  }
  window = Bounds(window.Left, window.Top, window.Right, window.Bottom);
  child = Bounds(child.Left, child.Top, child.Right, child.Bottom);
  TBitmap store, shape;
  store.LoadFromFile(dir + "/store.bmp");
  shape.LoadFromFile(dir + "/shape.bmp");
  if (store.Width() != window.Width() || store.Height() != window.Height() || shape.Width() != store.Width() ||
      shape.Height() != store.Height()) {
    std::cout << "the scene's pictures do not have the window's size" << std::endl;
    return 2;
  }
  auto inShape = [&](int x, int y) { return shape.GetPixel(x, y) == clWhite; };

  // The store: the child's paint inside its disc, the form colour around it.
  int wrong = 0;
  for (int y = 0; y < child.Height(); ++y)
    for (int x = 0; x < child.Width(); ++x) {
      const int wx = child.Left + x, wy = child.Top + y;
      if (!inShape(wx, wy)) continue;
      const TColor want = InDisc(x, y, child.Width()) ? ChildPixel(x, y) : kFormColor;
      if (store.GetPixel(wx, wy) != want) Wrong(wrong, "store", wx, wy, store.GetPixel(wx, wy), want);
    }

  // The screen: the store inside the window's shape, the root's black elsewhere.
  int inside = 0;
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) {
      const int wx = x - window.Left, wy = y - window.Top;
      const bool shown = window.Contains({x, y}) && inShape(wx, wy);
      inside += shown;
      const TColor want = shown ? store.GetPixel(wx, wy) : clBlack;
      const std::uint8_t* p = &rgb[(std::size_t(y) * sw + x) * 3];
      if (RGB(p[0], p[1], p[2]) != want) Wrong(wrong, "screen", x, y, RGB(p[0], p[1], p[2]), want);
    }
  std::cout << "checked " << sw << 'x' << sh << ", " << inside << " window pixels, " << wrong << " wrong"
            << std::endl;
  return wrong == 0 && inside > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "check") return Check(args[1], args[2]);
  if (args.empty() || args.size() > 2) {
    std::cerr << "usage: toolkitdemo shape|move <dir> | dialog|desktop|first-frame | check <dir> <ppm>\n";
    return 2;
  }
  TApplicationScope scope(CreateDesktopBackend());
  Application->Initialize();
  Application->SetTitle("Pipsnip demo");
  std::cout << "backend " << Application->Backend().Name() << std::endl;
  TDemoForm* form = nullptr;
  Application->CreateForm(&form);
  if (!form->Start(args[0], args.size() == 2 ? args[1] : ".")) {
    std::cerr << "unknown mode " << args[0] << "\n";
    return 2;
  }
  Application->Run();
  return form->Reentered() ? 1 : 0;
}
