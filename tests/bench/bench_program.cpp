// One run's work of the heart edition without the waiting between ticks, on a 6000 x 4000
// baseline JPEG: the window made from its definition with the picture loaded, the first
// tick's preparation (square, middle drawn), the capture and the save; against ImageMagick
// doing the same job (middle 600 x 600, cut by the suit mask onto white, saved at quality 80
// with 4:2:0 and the floating-point DCT). Times are CPU times (ImageMagick's is its process's).
// Also the peak memory of the whole program run headless on that picture, and ImageMagick's.
//
// Goals: at least 3x faster than ImageMagick; the program's peak under 80 MiB.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainWindow1.h"
#include "tests/bench/ChildRun.h"
#include "tests/bench/HeartMask.h"
#include "tests/bench/PhotoPicture.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/base/CommandLine.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/formats/JPEGImage.h"
#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"

extern char** environ;

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
std::filesystem::path gFolder;
std::string Picture() { return (gFolder / "big.jpg").string(); }

// A photo-like baseline JPEG, and the suit as white on black for ImageMagick.
void MakeInputs() {
  TBitmap picture(kWidth, kHeight, pf24bit);
  PaintPhotoLike(picture, 11);
  TJPEGImage jpeg;
  jpeg.Assign(&picture);
  jpeg.SetCompressionQuality(90);
  jpeg.SaveToFile(Picture());

  SaveHeartMaskWhiteOnBlack((gFolder / "mask.bmp").string());
}

void BM_Program(benchmark::State& state) {
  const TCommandLine commandLine({"pipsnip-heart", Picture()}, "/usr/bin/pipsnip-heart");
  TMainForm1::CommandLine = &commandLine;
  std::ostringstream quiet;
  for (auto _ : state) {
    TApplicationScope application(std::make_unique<THeadlessBackend>(TSize{1920, 1080}, quiet));
    Application->CreateForm(&MainForm1);  // the definition, then the picture's header
    MainForm1->Show();
    MainForm1->Timer1Timer(MainForm1->Timer1);   // the first tick: square, middle drawn, first step
    MainForm1->Button1Click(MainForm1->Timer1);  // capture and save
    quiet.str({});
  }
  MainForm1 = nullptr;
  TMainForm1::CommandLine = nullptr;
  state.counters["peak_MiB"] = RunChild({PIPSNIP_HEART_PROGRAM, Picture()}, gFolder).peakMiB;
}

void BM_ImageMagick(benchmark::State& state) {
  const std::string mask = (gFolder / "mask.png").string();
  double peak = 0;
  for (auto _ : state) {
    ChildRun run = RunChild({"convert", Picture(), "-gravity", "center", "-crop", "600x600+0+0", "+repage", "(",
                             "-size", "600x600", "xc:white", ")", "+swap", mask, "-composite", "-quality", "80",
                             "-sampling-factor", "2x2", "-define", "jpeg:dct-method=float", "-define",
                             "jpeg:optimize-coding=false", "-interlace", "none", "-strip",
                             (gFolder / "magick.jpg").string()}, gFolder);
    state.SetIterationTime(run.cpuSeconds);
    peak = run.peakMiB;
  }
  state.counters["peak_MiB"] = peak;
}

BENCHMARK(BM_Program)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ImageMagick)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// Prints the runs as usual, then the figures the goals speak of.
class TGoalReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      auto& figures = FResults[run.run_name.function_name];
      figures["ms"] = run.run_name.function_name == "BM_ImageMagick" ? run.GetAdjustedRealTime()
                                                                     : run.GetAdjustedCPUTime();
      for (const auto& [name, counter] : run.counters) figures[name] = counter.value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto& ours = FResults["BM_Program"];
    auto& magick = FResults["BM_ImageMagick"];
    if (ours["ms"] <= 0) return;
    std::printf("one run's work (CPU): program %.1f ms, ImageMagick %.1f ms, ImageMagick / program %.1fx (goal >= 3); "
                "peak: whole headless program %.1f MiB (goal < 80), ImageMagick %.1f MiB\n",
                ours["ms"], magick["ms"], magick["ms"] / ours["ms"], ours["peak_MiB"], magick["peak_MiB"]);
  }

 private:
  std::map<std::string, std::map<std::string, double>> FResults;
};

}  // namespace

int main(int argc, char** argv) {
  ::setenv("PIPSNIP_BACKEND", "headless", 1);
  ::setenv("PIPSNIP_MINUTE", "45", 1);
  char folder[] = "/tmp/bench_program.XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  gFolder = folder;
  MakeInputs();
  RunChild({"convert", (gFolder / "mask.bmp").string(), (gFolder / "mask.png").string()}, gFolder);
  benchmark::Initialize(&argc, argv);
  TGoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(gFolder);
  return 0;
}
