#include "platform/graphics/Region.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/base/Exceptions.h"

namespace {

using pipsnip::detail::TRegionOp;

bool Keeps(TRegionOp op, bool inA, bool inB) {
  switch (op) {
    case TRegionOp::Or: return inA || inB;
    case TRegionOp::And: return inA && inB;
    case TRegionOp::Diff: return inA && !inB;
    case TRegionOp::Xor: return inA != inB;
  }
  return false;
}

// One band of a region: rectangles [First, Last) sharing Top and Bottom.
struct TBand {
  const TRect* First;
  const TRect* Last;
  int Top() const { return First->Top; }
  int Bottom() const { return First->Bottom; }
};

std::vector<TBand> BandsOf(std::span<const TRect> rects) {
  std::vector<TBand> bands;
  const TRect* p = rects.data();
  const TRect* end = p + rects.size();
  while (p != end) {
    const TRect* q = p + 1;
    while (q != end && q->Top == p->Top) ++q;
    bands.push_back({p, q});
    p = q;
  }
  return bands;
}

bool SameRuns(const TRect* a, const TRect* b, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (a[i].Left != b[i].Left || a[i].Right != b[i].Right) return false;
  return true;
}

// When the last row [rowStart, end) touches the band [bandStart, rowStart) just above it and
// holds the same runs, grows that band down to bottom and drops the row.
bool JoinWithBandAbove(std::vector<TRect>& rects, std::size_t bandStart, std::size_t rowStart,
                       int bottom) {
  const std::size_t count = rects.size() - rowStart;
  if (count == 0 || rowStart - bandStart != count ||
      rects[bandStart].Bottom != rects[rowStart].Top ||
      !SameRuns(&rects[bandStart], &rects[rowStart], count))
    return false;
  for (std::size_t i = bandStart; i < rowStart; ++i) rects[i].Bottom = bottom;
  rects.resize(rowStart);
  return true;
}

// Appends bands to a rectangle list, joining a band to the one above it when they touch
// and hold the same runs, so the result stays in the unique banded form.
class TBandWriter {
 public:
  explicit TBandWriter(std::vector<TRect>& out) : FOut(out) {}

  // Starts a band of rows [top, bottom); runs follow left to right.
  void BeginBand(int top, int bottom) {
    FRowStart = FOut.size();
    FTop = top;
    FBottom = bottom;
  }
  void AddRun(int left, int right) {
    if (FOut.size() > FRowStart && FOut.back().Right >= left) {
      FOut.back().Right = std::max(FOut.back().Right, right);
      return;
    }
    FOut.push_back({left, FTop, right, FBottom});
  }
  void EndBand() {
    if (FOut.size() == FRowStart) return;
    if (!JoinWithBandAbove(FOut, FBandStart, FRowStart, FBottom)) FBandStart = FRowStart;
  }

 private:
  std::vector<TRect>& FOut;
  std::size_t FBandStart = 0;
  std::size_t FRowStart = 0;
  int FTop = 0;
  int FBottom = 0;
};

// Writes the runs of one band: the x-ranges where op holds for the runs a and b.
void CombineRuns(const TRect* a, const TRect* aEnd, const TRect* b, const TRect* bEnd, TRegionOp op,
                 TBandWriter& out) {
  int x = INT_MAX;
  if (a != aEnd) x = a->Left;
  if (b != bEnd) x = std::min(x, b->Left);
  while (a != aEnd || b != bEnd) {
    const bool inA = a != aEnd && a->Left <= x;
    const bool inB = b != bEnd && b->Left <= x;
    int next = INT_MAX;
    if (a != aEnd) next = inA ? a->Right : a->Left;
    if (b != bEnd) next = std::min(next, inB ? b->Right : b->Left);
    if (Keeps(op, inA, inB)) out.AddRun(x, next);
    x = next;
    if (a != aEnd && a->Right <= x) ++a;
    if (b != bEnd && b->Right <= x) ++b;
  }
}

// The banded form of the pixels where op holds for the regions a and b.
std::vector<TRect> CombineRects(std::span<const TRect> a, std::span<const TRect> b, TRegionOp op) {
  const std::vector<TBand> bandsA = BandsOf(a);
  const std::vector<TBand> bandsB = BandsOf(b);
  std::vector<TRect> result;
  result.reserve(a.size() + b.size());
  TBandWriter out(result);
  std::size_t ia = 0;
  std::size_t ib = 0;
  int y = INT_MAX;
  if (!bandsA.empty()) y = bandsA[0].Top();
  if (!bandsB.empty()) y = std::min(y, bandsB[0].Top());
  while (ia < bandsA.size() || ib < bandsB.size()) {
    const bool inA = ia < bandsA.size() && bandsA[ia].Top() <= y;
    const bool inB = ib < bandsB.size() && bandsB[ib].Top() <= y;
    int next = INT_MAX;
    if (ia < bandsA.size()) next = inA ? bandsA[ia].Bottom() : bandsA[ia].Top();
    if (ib < bandsB.size()) next = std::min(next, inB ? bandsB[ib].Bottom() : bandsB[ib].Top());
    if (inA || inB) {
      out.BeginBand(y, next);
      CombineRuns(inA ? bandsA[ia].First : nullptr, inA ? bandsA[ia].Last : nullptr,
                  inB ? bandsB[ib].First : nullptr, inB ? bandsB[ib].Last : nullptr, op, out);
      out.EndBand();
    }
    y = next;
    if (ia < bandsA.size() && bandsA[ia].Bottom() <= y) ++ia;
    if (ib < bandsB.size() && bandsB[ib].Bottom() <= y) ++ib;
  }
  return result;
}

bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

#ifndef NDEBUG
[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "TRegion: broken band invariant: %s\n", what);
  std::abort();
}
#endif

// outer holds every pixel of inner.
bool Covers(const TRect& outer, const TRect& inner) {
  return outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right >= inner.Right && outer.Bottom >= inner.Bottom;
}

}  // namespace

TRegion::TRegion(const TRect& rect) { SetRect(rect); }

bool TRegion::Contains(int x, int y) const {
  if (!FExtents.Contains({x, y})) return false;
  // Bands are sorted by Top, so the rectangles' Bottoms never decrease.
  auto it = std::upper_bound(FRects.begin(), FRects.end(), y,
                             [](int yy, const TRect& r) { return yy < r.Bottom; });
  if (it == FRects.end() || it->Top > y) return false;
  for (const int top = it->Top; it != FRects.end() && it->Top == top && it->Left <= x; ++it)
    if (x < it->Right) return true;
  return false;
}

void TRegion::Clear() {
  FRects.clear();
  FExtents = {};
}

void TRegion::SetRect(const TRect& rect) {
  FRects.clear();
  if (rect.IsEmpty()) {
    FExtents = {};
  } else {
    FRects.push_back(rect);
    FExtents = rect;
  }
}

void TRegion::Union(const TRegion& other) { Combine(other, TRegionOp::Or); }
void TRegion::Intersect(const TRegion& other) { Combine(other, TRegionOp::And); }
void TRegion::Subtract(const TRegion& other) { Combine(other, TRegionOp::Diff); }
void TRegion::Xor(const TRegion& other) { Combine(other, TRegionOp::Xor); }

void TRegion::Combine(const TRegion& other, TRegionOp op) {
  SelfCheck();
  other.SelfCheck();
  // Cases that need no band walk.
  if (this == &other) {
    if (op == TRegionOp::Diff || op == TRegionOp::Xor) Clear();
    return;
  }
  if (other.IsEmpty()) {
    if (op == TRegionOp::And) Clear();
    return;
  }
  if (IsEmpty()) {
    if (op == TRegionOp::Or || op == TRegionOp::Xor) *this = other;
    return;
  }
  if (!Overlap(FExtents, other.FExtents)) {
    if (op == TRegionOp::And) Clear();
    if (op == TRegionOp::And || op == TRegionOp::Diff) return;
  }
  // A rectangle that covers the other side whole: clipping a shape to its window's box, or
  // joining a shape to a box around it, keeps one side as it is.
  if (op == TRegionOp::And || op == TRegionOp::Or) {
    const bool otherCovers = other.FRects.size() == 1 && Covers(other.FExtents, FExtents);
    const bool thisCovers = FRects.size() == 1 && Covers(FExtents, other.FExtents);
    if (op == TRegionOp::And ? otherCovers : thisCovers) return;
    if (op == TRegionOp::And ? thisCovers : otherCovers) {
      *this = other;
      return;
    }
  }
  FRects = CombineRects(FRects, other.FRects, op);
  ComputeExtents();
  SelfCheck();
}

void TRegion::Offset(int dx, int dy) {
  if (IsEmpty()) return;
  const auto fits = [](int low, int high, int d) {
    return static_cast<long long>(low) + d >= INT_MIN && static_cast<long long>(high) + d <= INT_MAX;
  };
  if (fits(FExtents.Left, FExtents.Right, dx) && fits(FExtents.Top, FExtents.Bottom, dy)) {
    for (TRect& r : FRects) r = OffsetRect(r, dx, dy);
    FExtents = OffsetRect(FExtents, dx, dy);
    SelfCheck();
    return;
  }
  // Moved past the coordinate limits, the region is cut there (as pixman does) instead of
  // wrapping round: rectangles cut to nothing drop out, and bands cut to the same runs become one.
  TRegion moved;
  for (const TRect& r : FRects) moved.Union(OffsetRect(r, dx, dy));
  *this = std::move(moved);
}

void TRegion::ComputeExtents() {
  if (FRects.empty()) {
    FExtents = {};
    return;
  }
  int left = INT_MAX;
  int right = INT_MIN;
  for (const TRect& r : FRects) {
    left = std::min(left, r.Left);
    right = std::max(right, r.Right);
  }
  FExtents = {left, FRects.front().Top, right, FRects.back().Bottom};
}

void TRegion::SelfCheck() const {
#ifndef NDEBUG
  if (FRects.empty()) {
    if (!(FExtents == TRect{})) Broken("empty region with extents");
    return;
  }
  TRect box{INT_MAX, FRects.front().Top, INT_MIN, FRects.back().Bottom};
  std::size_t bandStart = 0;
  std::size_t prevBandStart = 0;
  bool hasPrev = false;
  for (std::size_t i = 0; i < FRects.size(); ++i) {
    const TRect& r = FRects[i];
    if (r.IsEmpty()) Broken("empty rectangle");
    box.Left = std::min(box.Left, r.Left);
    box.Right = std::max(box.Right, r.Right);
    if (i > bandStart) {
      const TRect& prev = FRects[i - 1];
      if (r.Top != prev.Top || r.Bottom != prev.Bottom) Broken("band of unequal heights");
      if (r.Left <= prev.Right) Broken("touching or unsorted rectangles in a band");
    }
    const bool bandEnds = i + 1 == FRects.size() || FRects[i + 1].Top != r.Top;
    if (!bandEnds) continue;
    if (hasPrev) {
      const TRect& above = FRects[prevBandStart];
      if (r.Top < above.Bottom) Broken("overlapping or unsorted bands");
      if (r.Top == above.Bottom && i + 1 - bandStart == bandStart - prevBandStart &&
          SameRuns(&FRects[prevBandStart], &FRects[bandStart], bandStart - prevBandStart))
        Broken("equal touching bands not merged");
    }
    hasPrev = true;
    prevBandStart = bandStart;
    bandStart = i + 1;
  }
  if (!(box == FExtents)) Broken("wrong extents");
#endif
}

void TRegionBuilder::AddRun(int y, int x0, int x1) {
  if (x0 >= x1) return;
  if (FHasRow && y == FRowY) {
    TRect& last = FRects.back();
    if (x0 < last.Left) throw EInvalidOperation("region runs out of order");
    if (x0 <= last.Right) {
      last.Right = std::max(last.Right, x1);
      return;
    }
  } else {
    if (FHasRow) {
      if (y < FRowY) throw EInvalidOperation("region rows out of order");
      CloseRow();
    }
    FHasRow = true;
    FRowY = y;
    FRowStart = FRects.size();
  }
  FRects.push_back({x0, y, x1, y + 1});
}

void TRegionBuilder::CloseRow() {
  if (!JoinWithBandAbove(FRects, FBandStart, FRowStart, FRowY + 1)) FBandStart = FRowStart;
}

TRegion TRegionBuilder::Finish() {
  if (FHasRow) CloseRow();
  TRegion region;
  region.FRects = std::move(FRects);
  region.ComputeExtents();
  region.SelfCheck();
  FRects.clear();
  FBandStart = FRowStart = 0;
  FHasRow = false;
  return region;
}
