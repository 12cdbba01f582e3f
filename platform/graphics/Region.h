#pragma once
// A set of pixels held as y-x banded rectangles. Rectangles are grouped in bands of equal
// Top and Bottom; bands are sorted by Top and do not overlap; inside a band the rectangles
// are sorted by Left and neither overlap nor touch; two bands that touch vertically never
// hold the same runs (they would be one band). This form is unique for a set of pixels, so
// equal regions have equal rectangle lists.
#include <cstddef>
#include <span>
#include <vector>

#include "platform/base/Types.h"

namespace pipsnip::detail {
enum class TRegionOp { Or, And, Diff, Xor };
}

class TRegion {
 public:
  TRegion() = default;
  // The pixels of the rectangle; an empty rectangle gives an empty region.
  explicit TRegion(const TRect& rect);

  bool IsEmpty() const { return FRects.empty(); }
  // The bounding box; all zeros when empty.
  TRect Box() const { return FExtents; }
  bool Contains(int x, int y) const;
  bool Contains(TPoint p) const { return Contains(p.X, p.Y); }
  // The rectangles in band order: top to bottom, left to right.
  std::span<const TRect> Rects() const { return FRects; }
  std::size_t RectCount() const { return FRects.size(); }

  void Clear();
  void SetRect(const TRect& rect);
  void Union(const TRegion& other);
  void Union(const TRect& rect) { Union(TRegion(rect)); }
  void Intersect(const TRegion& other);
  void Intersect(const TRect& rect) { Intersect(TRegion(rect)); }
  void Subtract(const TRegion& other);
  void Subtract(const TRect& rect) { Subtract(TRegion(rect)); }
  void Xor(const TRegion& other);
  void Offset(int dx, int dy);

  friend bool operator==(const TRegion& a, const TRegion& b) { return a.FRects == b.FRects; }

 private:
  friend class TRegionBuilder;
  void Combine(const TRegion& other, pipsnip::detail::TRegionOp op);
  // Checks the band invariants and the extents; does nothing when NDEBUG is set.
  void SelfCheck() const;
  void ComputeExtents();

  std::vector<TRect> FRects;
  TRect FExtents;
};

// Builds a region from rows of runs given top to bottom and, within a row, left to right:
// each run is appended in constant time, and a row with the same runs as the band just
// above it extends that band instead of starting a new one. Touching or overlapping runs
// in a row are joined. Runs out of order raise EInvalidOperation.
class TRegionBuilder {
 public:
  // The pixels x0 <= x < x1 of row y; empty runs are ignored.
  void AddRun(int y, int x0, int x1);
  // The region built so far; the builder is empty afterwards.
  TRegion Finish();

 private:
  void CloseRow();

  std::vector<TRect> FRects;
  std::size_t FBandStart = 0;  // first rectangle of the last closed band
  std::size_t FRowStart = 0;   // first rectangle of the row being added
  int FRowY = 0;
  bool FHasRow = false;
};
