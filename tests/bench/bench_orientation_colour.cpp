// The heart edition run whole and headless on a 24 MP (6000 x 4000) JPEG stored sideways with
// EXIF orientation 6, and on one with a Display P3 profile (and, for scale, the plain one),
// against ImageMagick doing the same job: turned upright, converted to sRGB, the middle
// 600 x 600 cut by the suit mask onto white, saved at quality 80 with 4:2:0. Figures are whole
// processes: CPU time (user + system) and peak resident memory, medians of the runs.
//
// Goals: faster than ImageMagick on each picture; the program's peak under 80 MiB.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/formats/JPEGImage.h"
#include "tests/bench/ChildRun.h"
#include "tests/bench/HeartMask.h"
#include "tools/fixturemake/Profiles.h"

// RunChild's posix_spawn passes environ on, so every child sees the PIPSNIP_ variables that main
// sets.
extern char** environ;

namespace {

// kRuns is odd, so Median's middle element kRuns / 2 (2 of 0 to 4) is a true median.
constexpr int kWidth = 6000, kHeight = 4000, kRuns = 5;
std::filesystem::path gFolder;

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// The JPEG with one more segment right after SOI.
Bytes WithSegment(const Bytes& jpeg, std::uint8_t marker, const Bytes& payload) {
  // The length field counts its own two bytes plus the payload and is stored high byte first. The
  // 32-byte Exif payload gives 34, written as 0x00 0x22. The first two bytes of jpeg (SOI) stay in
  // front of the new segment.
  const std::size_t length = payload.size() + 2;
  Bytes out = {jpeg[0], jpeg[1], 0xFF, marker, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
  out.insert(out.end(), payload.begin(), payload.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

// All three inputs share the same pixel data: orientation6 and p3 are plain.jpg with one segment
// inserted, so any difference in the figures comes from the metadata's handling.
void MakeInputs() {
  TBitmap picture(kWidth, kHeight, pf24bit);
  std::mt19937 random(11);
  std::uniform_int_distribution<int> noise(-6, 6);
  for (int y = 0; y < kHeight; ++y) {
    std::uint8_t* row = picture.ScanLine(y);
    for (int x = 0; x < kWidth; ++x, row += 3) {
      const double field = std::sin(x * 0.0019 + std::cos(y * 0.0015) * 3) * std::cos(y * 0.0011);
      const double detail = std::sin(x * 0.29) * std::sin(y * 0.23) * 16;
      row[0] = static_cast<std::uint8_t>(std::clamp(100 + 90 * field + detail + noise(random), 0.0, 255.0));
      row[1] = static_cast<std::uint8_t>(std::clamp(140 + 60 * std::sin(field * 5) + noise(random), 0.0, 255.0));
      row[2] = static_cast<std::uint8_t>(std::clamp(160 - 80 * field + detail + noise(random), 0.0, 255.0));
    }
  }
  TJPEGImage jpeg;
  jpeg.Assign(&picture);
  jpeg.SetCompressionQuality(90);
  jpeg.SaveToFile((gFolder / "plain.jpg").string());
  const Bytes plain = ReadFile(gFolder / "plain.jpg");
  const Bytes exif = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1,
                      0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0, 0, 0, 0, 0};
  // 0xE1 is APP1, carrying the Exif block. 0xE2 is APP2, carrying the ICC profile after its
  // identifier and the chunk numbers 1 of 1.
  WriteFile(gFolder / "orientation6.jpg", WithSegment(plain, 0xE1, exif));
  Bytes icc = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, 1, 1};
  const Bytes p3 = fixtures::DisplayP3Profile();
  icc.insert(icc.end(), p3.begin(), p3.end());
  WriteFile(gFolder / "p3.jpg", WithSegment(plain, 0xE2, icc));
  // The sRGB profile that ImageMagick's -profile converts to, so both sides produce sRGB output.
  WriteFile(gFolder / "srgb.icc", fixtures::SrgbProfile());

  // ImageMagick composites with a PNG mask. RunChild ends the whole benchmark if convert fails
  // here.
  SaveHeartMaskWhiteOnBlack((gFolder / "mask.bmp").string());
  RunChild({"/usr/bin/convert", (gFolder / "mask.bmp").string(), (gFolder / "mask.png").string()}, gFolder);
}

struct Figures {
  double ms = 0, peakMiB = 0;
};

// Runs the command kRuns times. Times and peaks are sorted separately, so the two medians can come
// from different runs.
Figures Median(std::vector<std::string> args) {
  std::vector<double> ms, peak;
  for (int i = 0; i < kRuns; ++i) {
    ChildRun run = RunChild(args, gFolder);
    ms.push_back(run.cpuSeconds * 1000);
    peak.push_back(run.peakMiB);
  }
  std::sort(ms.begin(), ms.end());
  std::sort(peak.begin(), peak.end());
  return {ms[kRuns / 2], peak[kRuns / 2]};
}

}  // namespace

// The variables are set before any child is spawned, because each child inherits the environment
// at spawn time.
int main() {
  ::setenv("PIPSNIP_BACKEND", "headless", 1);
  ::setenv("PIPSNIP_MINUTE", "45", 1);
  char folder[] = "/tmp/bench_orientation_colour.XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  gFolder = folder;
  MakeInputs();
  std::printf("%-18s %12s %12s %10s %14s %14s\n", "picture", "program ms", "magick ms", "magick/us",
              "program MiB", "magick MiB");
  bool met = true;
  for (const char* name : {"plain", "orientation6", "p3"}) {
    const std::string picture = (gFolder / (std::string(name) + ".jpg")).string();
    // The program gets only the picture path and does the whole job under the headless backend.
    // ImageMagick's command spells out each step of the same job.
    const Figures ours = Median({PIPSNIP_HEART_PROGRAM, picture});
    const Figures magick = Median({"/usr/bin/convert", picture, "-auto-orient", "+repage", "-profile",
                                   (gFolder / "srgb.icc").string(), "-gravity", "center", "-crop", "600x600+0+0",
                                   "+repage", "(", "-size", "600x600", "xc:white", ")", "+swap",
                                   (gFolder / "mask.png").string(), "-composite", "-quality", "80",
                                   "-sampling-factor", "2x2", "-strip", (gFolder / "magick.jpg").string()});
    std::printf("%-18s %12.1f %12.1f %9.1fx %14.1f %14.1f\n", name, ours.ms, magick.ms, magick.ms / ours.ms,
                ours.peakMiB, magick.peakMiB);
    // One picture that misses either goal makes met false. The exit status is 0 either way, and
    // only the printed line reports the result.
    met = met && ours.ms < magick.ms && ours.peakMiB < 80;
  }
  std::printf("goals (faster than ImageMagick, peak under 80 MiB): %s\n", met ? "met" : "NOT met");
  // Removes the inputs, the mask files and ImageMagick's output together.
  std::filesystem::remove_all(gFolder);
  return 0;
}
