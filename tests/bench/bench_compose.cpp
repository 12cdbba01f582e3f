// Composing the main window's shape: a 606x623 top-level window holding a 600x600 windowed
// child cut to a disc, which holds two full-size graphic children that draw 600x600
// pictures. One frame invalidates all of it and paints it into the backing store. The peer
// copies the same backing store once with memcpy, the least any frame has to move.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Region.h"
#include "platform/ui/Application.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/GraphicControl.h"
#include "platform/ui/WindowManager.h"

namespace {
// Draws its bitmap at its own origin and keeps only the pointer; TScene's mask and photo own the
// bitmaps and are declared before top, so they outlive every block that points at them.
class TPictureBlock : public TGraphicControl {
 public:
  TPictureBlock(TComponent* owner, TBitmap* picture) : TGraphicControl(owner), FPicture(picture) {}

 protected:
  void Paint() override { Canvas()->Draw(0, 0, FPicture); }

 private:
  TBitmap* FPicture;
};

// Fills its whole client rectangle with fuchsia on each paint, so the disc-shaped panel does a
// full-area fill of its own in every frame as well as the two pictures drawn on it.
class TFace : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(clFuchsia);
    Canvas()->FillRect(ClientRect());
  }
};

// Each pixel is the low 24 bits of a multiplicative hash of x, y and the seed, so seeds 1 and 2
// give the mask and the photo different content. Every row is written as 600 32-bit words.
std::unique_ptr<TBitmap> Picture(int seed) {
  auto b = std::make_unique<TBitmap>(600, 600);
  for (int y = 0; y < 600; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(b->ScanLine(y));
    for (int x = 0; x < 600; ++x) row[x] = static_cast<std::uint32_t>((x * 7 + y * 13 + seed) * 2654435761u) & 0xFFFFFF;
  }
  return b;
}

// For each row, dy is the distance from the row's centre to the disc's centre, and half grows
// while a pixel centre half + 0.5 from the middle stays inside radius r. With d = 600: the middle
// row gets half 300, covering 0 to 600; the top row (dy = -299.5) gets half 17, covering 283 to
// 317. Rows with half 0 add no run.
TRegion Disc(int d) {
  TRegionBuilder builder;
  const double r = d / 2.0;
  for (int y = 0; y < d; ++y) {
    double dy = y + 0.5 - r;
    int half = 0;
    while ((half + 0.5) * (half + 0.5) + dy * dy <= r * r) ++half;
    if (half > 0) builder.AddRun(y, d / 2 - half, d / 2 + half);
  }
  return builder.Finish();
}

// log comes before scope because the backend writes into it, and scope comes before top, so the
// controls are destroyed while the application still exists.
struct TScene {
  std::ostringstream log;
  TApplicationScope scope{std::make_unique<THeadlessBackend>(TSize{1024, 768}, log)};
  std::unique_ptr<TBitmap> mask = Picture(1), photo = Picture(2);
  std::unique_ptr<TWinControl> top;
  TFace* panel = nullptr;

  TScene() {
    top = std::make_unique<TWinControl>(nullptr);
    top->SetColor(clWhite);
    top->SetBounds(0, 0, 606, 623);
    panel = new TFace(top.get());
    panel->SetBounds(3, 20, 600, 600);
    panel->SetParent(top.get());
    for (TBitmap* picture : {mask.get(), photo.get()}) {
      auto* image = new TPictureBlock(top.get(), picture);
      image->SetBounds(0, 0, 600, 600);
      image->SetParent(panel);
    }
    // Cuts the panel's window to a 600-pixel disc. ProcessMessages then runs the pending work, so
    // the first timed frame does not include setup.
    SetWindowRgn(panel->Handle(), std::make_unique<TRegion>(Disc(600)), true);
    Application->ProcessMessages();
  }
};

// Every iteration invalidates both the top window and the windowed panel, then Update paints them
// into the backing store, so each frame is a full repaint.
void BM_ComposeMainWindow(benchmark::State& state) {
  TScene scene;
  for (auto _ : state) {
    InvalidateRect(scene.top->Handle(), nullptr, true);
    InvalidateRect(scene.panel->Handle(), nullptr, true);
    scene.top->Update();
  }
  // One item per frame, plus a frame rate, so the result reads directly against the peer's
  // frames/s.
  state.SetItemsProcessed(state.iterations());
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeMainWindow)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_PeerMemcpyBackingStore(benchmark::State& state) {
  TScene scene;
  // The store is looked up once. The copy treats it as one block of Stride times Height bytes
  // starting at row 0.
  const TBitmap* store = Application->WindowManager().BackingStore(scene.top->Handle());
  const std::size_t bytes = store->Stride() * static_cast<std::size_t>(store->Height());
  std::vector<std::uint8_t> copy(bytes);
  for (auto _ : state) {
    std::memcpy(copy.data(), store->ScanLine(0), bytes);
    // Keeps the compiler from dropping the copy, which nothing else reads.
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PeerMemcpyBackingStore)->Iterations(1000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
