// Building the region of a painted 600x600 shape from its runs: our builder against pixman's
// pixman_region32_init_rects on the same one-row rectangles.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <vector>

#include "platform/graphics/Region.h"
#include "tests/unit/graphics/RegionShapes.h"

namespace {

constexpr int kSize = 600;

const std::vector<TRect>& Runs(int shape) {
  static const std::vector<TRect> disc = pipsnip::detail::ShapeRuns(kSize, pipsnip::detail::InDisc);
  static const std::vector<TRect> heart =
      pipsnip::detail::ShapeRuns(kSize, pipsnip::detail::InHeart);
  return shape == 0 ? disc : heart;
}

// Checks once that both sides build the same banded rectangles, so the timings compare like
// with like.
bool SameRegion(const std::vector<TRect>& runs, std::vector<pixman_box32_t>& boxes) {
  TRegionBuilder builder;
  for (const TRect& r : runs) builder.AddRun(r.Top, r.Left, r.Right);
  const TRegion ours = builder.Finish();
  pixman_region32_t theirs;
  pixman_region32_init_rects(&theirs, boxes.data(), static_cast<int>(boxes.size()));
  int count = 0;
  const pixman_box32_t* b = pixman_region32_rectangles(&theirs, &count);
  bool same = static_cast<std::size_t>(count) == ours.RectCount();
  for (int i = 0; same && i < count; ++i) {
    const TRect& r = ours.Rects()[i];
    same = r.Left == b[i].x1 && r.Top == b[i].y1 && r.Right == b[i].x2 && r.Bottom == b[i].y2;
  }
  pixman_region32_fini(&theirs);
  return same;
}

void Ours(benchmark::State& state) {
  const std::vector<TRect>& runs = Runs(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TRegionBuilder builder;
    for (const TRect& r : runs) builder.AddRun(r.Top, r.Left, r.Right);
    TRegion region = builder.Finish();
    benchmark::DoNotOptimize(region);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(runs.size()));
}

void Pixman(benchmark::State& state) {
  const std::vector<TRect>& runs = Runs(static_cast<int>(state.range(0)));
  // pixman takes boxes as x1, y1, x2, y2: the same layout as TRect, converted once outside.
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(runs.size());
  for (const TRect& r : runs) boxes.push_back({r.Left, r.Top, r.Right, r.Bottom});
  if (!SameRegion(runs, boxes)) {
    state.SkipWithError("pixman and ours built different regions");
    return;
  }
  for (auto _ : state) {
    pixman_region32_t region;
    pixman_region32_init_rects(&region, boxes.data(), static_cast<int>(boxes.size()));
    benchmark::DoNotOptimize(region);
    pixman_region32_fini(&region);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(runs.size()));
}

}  // namespace

// Argument 0: disc, 1: heart.
BENCHMARK(Ours)->Arg(0)->Arg(1);
BENCHMARK(Pixman)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
