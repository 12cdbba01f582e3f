// One region rebuild of the main window's 600x600 shaped panel (suit mask stretched in the lower
// image, an empty upper image) against a plain loop that only reads the same pixels twice.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "controls/ClearColors.h"
#include "controls/ClearPanel.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"

namespace {

constexpr int kSize = 600;

// The main window's arrangement on a headless desktop.
struct TMainWindow {
  std::ostringstream log;
  TApplicationScope scope{std::make_unique<THeadlessBackend>(TSize{1024, 768}, log)};
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TClearPanel* panel = nullptr;
  TImage* mask = nullptr;

  TMainWindow() {
    form->SetBorderStyle(bsToolWindow);
    form->SetColor(clWhite);
    form->SetClientWidth(kSize);
    form->SetClientHeight(kSize);
    panel = new TClearPanel(form.get());
    panel->SetAutoSize(false);
    panel->SetAlign(alClient);
    panel->SetChildGraphicsTrans(true);
    panel->SetHotTrack(false);
    panel->SetParent(form.get());
    mask = new TImage(form.get());
    mask->SetAlign(alClient);
    mask->SetStretch(true);
    mask->Picture()->LoadFromFile(PIPSNIP_SOURCE_DIR "/editions/heart/mask.bmp");
    mask->SetParent(panel);
    auto* picture = new TImage(form.get());
    picture->SetAlign(alClient);
    picture->SetParent(panel);
    form->Show();
    Application->ProcessMessages();
  }
};

void Rebuild(benchmark::State& state) {
  TMainWindow window;
  for (auto _ : state) {
    // The posted request's handler, run at once: a full rebuild.
    window.panel->Perform(CM_UPDATERGN, 0, 0);
  }
}
BENCHMARK(Rebuild)->Unit(benchmark::kMillisecond);

void ReadPixelsTwice(benchmark::State& state) {
  TBitmap pixels(kSize, kSize, pf24bit);
  pixels.Canvas()->Brush()->SetColor(clFuchsia);
  pixels.Canvas()->FillRect(Rect(0, 0, kSize, kSize));
  for (auto _ : state) {
    int painted = 0;
    for (int pass = 0; pass < 2; ++pass)
      for (int y = 0; y < kSize; ++y) {
        const std::uint8_t* row = pixels.ScanLine(y);
        for (int x = 0; x < kSize; ++x) painted += PixelToColor(row + 3 * x) != clFuchsia;
      }
    benchmark::DoNotOptimize(painted);
  }
}
BENCHMARK(ReadPixelsTwice)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
