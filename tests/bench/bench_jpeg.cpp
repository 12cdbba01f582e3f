// Drawing the middle 600 x 600 of a 6000 x 4000 JPEG with TJPEGImage, against libjpeg
// decoding the whole picture, libjpeg's entropy decoding alone of the rows down to the bottom
// of the square (jpeg_skip_scanlines without output: the floor for a decoder of that square)
// and ImageMagick cropping the same middle.
// Both a baseline and a progressive file are made at start in a temporary folder. Peak
// memory is measured in child processes (this program started again with --draw or
// --decode, and convert), from their maximum resident set sizes. Times are CPU times.
//
// Goals: baseline at least 2x faster than the whole decode, within 1.2x of entropy decoding,
// at least 5x faster than ImageMagick, peak under 64 MiB; progressive no slower than the
// whole decode, peak no more than the coefficient buffer plus 16 MiB.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "tests/bench/ChildRun.h"
#include "tests/bench/PhotoPicture.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/formats/JPEGImage.h"

extern char** environ;

namespace {

constexpr int kWidth = 6000, kHeight = 4000, kSide = 600;
const char* const kKinds[] = {"baseline", "progressive"};

std::filesystem::path gFolder;
std::string FileOf(int kind) { return (gFolder / (std::string(kKinds[kind]) + ".jpg")).string(); }

void MakePictures() {
  TBitmap picture(kWidth, kHeight, pf24bit);
  PaintPhotoLike(picture, 7);
  for (int kind : {0, 1}) {
    TJPEGImage jpeg;
    jpeg.Assign(&picture);
    jpeg.SetProgressiveEncoding(kind == 1);
    jpeg.SaveToFile(FileOf(kind));
  }
}

void DrawMiddle(const std::string& file) {
  TJPEGImage jpeg;
  jpeg.LoadFromFile(file);
  TBitmap target(kSide, kSide, pf32bit);
  target.Canvas()->Draw((kSide - jpeg.Width()) / 2, (kSide - jpeg.Height()) / 2, &jpeg);
  benchmark::DoNotOptimize(target.ScanLine(kSide / 2));
}

struct Decompressor {
  explicit Decompressor(const std::string& file) : input(std::fopen(file.c_str(), "rb")) {
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, input);
    jpeg_read_header(&info, TRUE);
  }
  ~Decompressor() {
    jpeg_destroy_decompress(&info);
    std::fclose(input);
  }
  FILE* input;
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
};

void DecodeWhole(const std::string& file) {
  Decompressor jpeg(file);
  jpeg.info.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&jpeg.info);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(jpeg.info.output_width) * jpeg.info.output_height * 4);
  while (jpeg.info.output_scanline < jpeg.info.output_height) {
    JSAMPROW row = &pixels[static_cast<std::size_t>(jpeg.info.output_scanline) * jpeg.info.output_width * 4];
    jpeg_read_scanlines(&jpeg.info, &row, 1);
  }
  jpeg_finish_decompress(&jpeg.info);
  benchmark::DoNotOptimize(pixels.data());
}

// The floor of a crop decode: entropy decoding of the rows down to the bottom of the middle
// square and nothing else (skipped rows are not transformed or coloured; a progressive file's
// scans are read into its coefficient buffer by the start).
void EntropyDown(const std::string& file) {
  Decompressor jpeg(file);
  jpeg_start_decompress(&jpeg.info);
  const JDIMENSION bottom = (jpeg.info.output_height + kSide) / 2;
  benchmark::DoNotOptimize(jpeg_skip_scanlines(&jpeg.info, bottom));
  jpeg_abort_decompress(&jpeg.info);
}

// The bytes of libjpeg's whole-picture coefficient buffer: 128 bytes per 8x8 block of each
// component, heights rounded to the component's row group.
double CoefficientMiB(const std::string& file) {
  Decompressor jpeg(file);
  jpeg_start_decompress(&jpeg.info);
  double bytes = 0;
  for (int c = 0; c < jpeg.info.num_components; ++c) {
    const auto& comp = jpeg.info.comp_info[c];
    double rows = std::ceil(static_cast<double>(comp.height_in_blocks) / comp.v_samp_factor) * comp.v_samp_factor;
    double columns = std::ceil(static_cast<double>(comp.width_in_blocks) / comp.h_samp_factor) * comp.h_samp_factor;
    bytes += rows * columns * sizeof(JBLOCK);
  }
  jpeg_abort_decompress(&jpeg.info);
  return bytes / (1 << 20);
}

std::string Self() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

std::vector<std::string> ImageMagickCrop(int kind) {
  return {"convert", FileOf(kind), "-gravity", "center", "-crop", "600x600+0+0", "+repage",
          (gFolder / "out.bmp").string()};
}

void BM_DrawMiddle(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  for (auto _ : state) DrawMiddle(FileOf(kind));
  state.SetLabel(kKinds[kind]);
  state.counters["peak_MiB"] = RunChild({Self(), "--draw", FileOf(kind)}, gFolder).peakMiB;
  state.counters["coef_MiB"] = CoefficientMiB(FileOf(kind));
  state.counters["file_MiB"] = std::filesystem::file_size(FileOf(kind)) / double(1 << 20);
}

void BM_LibjpegWholeDecode(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  for (auto _ : state) DecodeWhole(FileOf(kind));
  state.SetLabel(kKinds[kind]);
  state.counters["peak_MiB"] = RunChild({Self(), "--decode", FileOf(kind)}, gFolder).peakMiB;
}

void BM_LibjpegEntropyOnly(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  for (auto _ : state) EntropyDown(FileOf(kind));
  state.SetLabel(kKinds[kind]);
}

void BM_ImageMagickCrop(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  double peak = 0;
  for (auto _ : state) {
    ChildRun run = RunChild(ImageMagickCrop(kind), gFolder);
    state.SetIterationTime(run.cpuSeconds);
    peak = run.peakMiB;
  }
  state.SetLabel(kKinds[kind]);
  state.counters["peak_MiB"] = peak;
}

// CPU time throughout, so that other work on the machine does not skew the ratios; the
// ImageMagick figure is the CPU time of its process.
BENCHMARK(BM_DrawMiddle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LibjpegWholeDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LibjpegEntropyOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ImageMagickCrop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// Prints the runs as usual, then the ratios that the goals speak of.
class TGoalReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      auto& figures = results_[run.benchmark_name()];
      figures["ms"] = run.run_name.function_name == "BM_ImageMagickCrop" ? run.GetAdjustedRealTime()
                                                                         : run.GetAdjustedCPUTime();
      for (const auto& [name, counter] : run.counters) figures[name] = counter.value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (int kind : {0, 1}) {
      const std::string arg = "/" + std::to_string(kind) + "/min_time:2.000";
      auto& draw = results_["BM_DrawMiddle" + arg];
      auto& whole = results_["BM_LibjpegWholeDecode" + arg];
      auto& entropy = results_["BM_LibjpegEntropyOnly" + arg];
      auto& magick = results_["BM_ImageMagickCrop/" + std::to_string(kind) + "/iterations:3/manual_time"];
      std::printf(
          "%s (CPU): draw %.1f ms; whole decode / draw %.2fx; draw / entropy only %.2fx; ImageMagick / draw %.1fx; "
          "peak %.1f MiB (whole decode %.1f, ImageMagick %.1f, coefficient buffer %.1f)\n",
          kKinds[kind], draw["ms"], whole["ms"] / draw["ms"], draw["ms"] / entropy["ms"], magick["ms"] / draw["ms"],
          draw["peak_MiB"], whole["peak_MiB"], magick["peak_MiB"], draw["coef_MiB"]);
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> results_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--draw") == 0) {
    DrawMiddle(argv[2]);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--decode") == 0) {
    DecodeWhole(argv[2]);
    return 0;
  }
  char folder[] = "/tmp/bench_jpeg.XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  gFolder = folder;
  MakePictures();
  benchmark::Initialize(&argc, argv);
  TGoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(gFolder);
  return 0;
}
