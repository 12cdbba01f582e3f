#pragma once
// Runs the program's main window on a headless desktop of a chosen size at a chosen minute,
// with a command line of the test's own, and records what the user would see: the window's
// moves, the beep and every message box, in order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainWindow1.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/base/CommandLine.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/formats/JPEGImage.h"
#include "platform/ui/Application.h"
#include "tests/unit/ScopedEnv.h"

namespace apptest {

namespace fs = std::filesystem;

class TRecordingDesktop : public THeadlessBackend {
 public:
  TRecordingDesktop(TSize screen, std::ostream& log, THeadlessClock clock = hcVirtual)
      : THeadlessBackend(screen, log, clock) {}

  std::vector<std::string> Events;  // "beep" (or "beep, file saved") and the boxes' texts
  std::vector<TMessageBoxIcon> Icons;  // each box's icon, in order
  std::vector<TPoint> Moves;        // the window's positions while it is shown
  fs::path SavedFile;               // the beep notes whether this exists by then
  std::function<void(TRecordingDesktop&)> OnMove;
  std::function<void(TRecordingDesktop&)> OnBeep;
  std::function<void(TRecordingDesktop&)> OnMessageBox;  // as each box opens
  // Each change of the window's entrance, with how many moves and events had come by then.
  struct TEntrance {
    bool Entering;
    std::size_t Moves;
    std::size_t Events;
    bool operator==(const TEntrance&) const = default;
  };
  std::vector<TEntrance> Entrances;

  void CloseWindow() { InjectEvent(TInputEvent::CloseRequest(FWindow)); }

  TNativeWindowId CreateNativeWindow(const TRect& bounds, const std::string& title) override {
    const TNativeWindowId id = THeadlessBackend::CreateNativeWindow(bounds, title);
    if (FWindow == 0) FWindow = id;
    return id;
  }
  void SetNativeWindowBounds(TNativeWindowId id, const TRect& bounds) override {
    THeadlessBackend::SetNativeWindowBounds(id, bounds);
    if (id != FWindow || !Window(id)->Visible) return;
    const TPoint at{bounds.Left, bounds.Top};
    if (!Moves.empty() && Moves.back() == at) return;
    Moves.push_back(at);
    if (OnMove) OnMove(*this);
  }
  void SetNativeWindowVisible(TNativeWindowId id, bool visible) override {
    THeadlessBackend::SetNativeWindowVisible(id, visible);
    if (id == FWindow && visible && Moves.empty()) Moves.push_back({Window(id)->Bounds.Left, Window(id)->Bounds.Top});
  }
  void SetNativeWindowEntering(TNativeWindowId id, bool entering) override {
    if (id == FWindow) Entrances.push_back({entering, Moves.size(), Events.size()});
  }
  void Beep() override {
    Events.push_back(!SavedFile.empty() && fs::exists(SavedFile) ? "beep, file saved" : "beep");
    if (OnBeep) OnBeep(*this);
    THeadlessBackend::Beep();
  }
  TMessageBoxId BeginMessageBox(const TMessageBoxRequest& request) override {
    Events.push_back(request.Text);
    Icons.push_back(request.Icon);
    if (OnMessageBox) OnMessageBox(*this);
    return THeadlessBackend::BeginMessageBox(request);
  }

 private:
  TNativeWindowId FWindow = 0;
};

// A picture whose every pixel differs from the others (up to 1024 by 1024) and none is white.
inline TColor PatternAt(int x, int y) {
  return RGB(x & 255, y & 255, ((x >> 8) * 16 + (y >> 8) * 64 + 7) & 255);
}

inline void WritePicture(const fs::path& path, int width, int height) {
  TBitmap bitmap(width, height, pf24bit);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, PatternAt(x, y));
  if (path.extension() == ".bmp" || path.extension() == ".BMP") {
    bitmap.SaveToFile(path.string());
    return;
  }
  TJPEGImage jpeg;
  jpeg.Assign(&bitmap);
  jpeg.SetCompressionQuality(95);
  jpeg.SaveToFile(path.string());
}

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() {
    FDir = fs::temp_directory_path() / ("pipsnip-app-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  ~ProgramTest() override {
    FScope.reset();
    MainForm1 = nullptr;
    TMainForm1::CommandLine = nullptr;
    FMinute.reset();
    fs::permissions(FDir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(FDir);
  }

  // Makes the application and the main window as the program does; Run() shows and runs it.
  void Start(std::vector<std::string> arguments, int minute = 45, TSize screen = {1024, 768},
             const std::string& program = "/opt/pipsnip/pipsnip-heart",
             const std::function<void(TRecordingDesktop&)>& beforeCreate = {},
             THeadlessClock clock = hcVirtual) {
    FMinute.reset();
    FMinute = std::make_unique<TScopedEnv>("PIPSNIP_MINUTE", std::to_string(minute));
    arguments.insert(arguments.begin(), program);
    FCommandLine = std::make_unique<TCommandLine>(arguments, program);
    TMainForm1::CommandLine = FCommandLine.get();
    auto desktop = std::make_unique<TRecordingDesktop>(screen, FLog, clock);
    FDesktop = desktop.get();
    FScope = std::make_unique<TApplicationScope>(std::move(desktop));
    Application->SetTitle("ピップスニップ×４");
    if (beforeCreate) beforeCreate(*FDesktop);
    Application->CreateForm(&MainForm1);
  }
  void Run() { Application->Run(); }
  // Ends the application, so that a test may Start another run.
  void Finish() {
    FScope.reset();
    MainForm1 = nullptr;
  }

  TRecordingDesktop& Desktop() { return *FDesktop; }
  fs::path Path(const std::string& name) const { return FDir / name; }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(FDir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path FDir;
  std::ostringstream FLog;
  std::unique_ptr<TCommandLine> FCommandLine;
  TRecordingDesktop* FDesktop = nullptr;
  std::unique_ptr<TApplicationScope> FScope;
  std::unique_ptr<TScopedEnv> FMinute;  // the entry minute Start fixed
};

}  // namespace apptest
