#include "tools/maskdraw/SuitShapes.h"

#include "tools/maskdraw/Outline.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The outline points below are where the drawn edge must pass: a run of pixels in row r that
// starts at column a and ends at column b puts the edge through (a, r + 0.5) and (b + 1, r + 0.5).
// Points under other parts (marked "hidden") only keep a fitted curve from wandering where no
// edge shows. The mirrored parts are drawn on the left half and reflected about x = 300.

namespace pipsnip::maskdraw {
namespace {

constexpr double RowY(int row) { return row + 0.5; }

double Mirror(double x) { return std::min(x, kMaskSide - x); }

// Left ends of rows first..last (step 20), as outline points of weight 1.
std::vector<OutlinePoint> RowEdges(int firstRow, std::initializer_list<double> columns) {
  std::vector<OutlinePoint> points;
  int row = firstRow;
  for (double x : columns) {
    points.push_back({x, RowY(row)});
    row += 20;
  }
  return points;
}

std::vector<OutlinePoint> Join(std::vector<OutlinePoint> a, std::initializer_list<OutlinePoint> b) {
  a.insert(a.end(), b);
  return a;
}

// Two round lobes over a point. The lobes hold the upper half; below their widest row the
// sides run in gentle convex curves to the point at the bottom.
class HeartShape final : public SuitShape {
public:
  bool Contains(double x, double y) const override {
    const double m = Mirror(x);
    if (y <= kWidestRow && FLobe.Contains(m, y)) return true;
    return y >= kWidestRow && m >= FSide.XAt(y);
  }

private:
  static constexpr double kWidestRow = 164.0;
  NearCircle FLobe{153.5, kWidestRow, 3,
                   Join(RowEdges(0, {137, 69, 42, 25, 13, 5, 1}),                // outer edge
                        {{176, RowY(0)}, {238, RowY(20)}, {264, RowY(40)},        // notch side
                         {280, RowY(60)}, {293, RowY(80)}, {300, 94.5},           // lobes meet at row 94
                         {139, RowY(0), 8}, {176.5, RowY(0), 8}, {156.5, -0.6, 4},  // flat top cut
                         {0.5, 127.5, 12}, {0.5, 164, 6},                            // left edge contact
                         {308.5, 164.5}, {-1.5, 164.5}})};                        // hidden
  SideCurve FSide{160, 600, 3,
                  Join(RowEdges(180, {2, 6, 11, 18, 26, 35, 46, 57, 70, 82, 97, 112, 128, 145, 163,
                                      181, 201, 221, 240, 260, 280}),
                       {{0.5, 164}, {298, RowY(599)}})};
};

// Three round leaves and a stem. A join fills between the leaves, leaving a pointed notch
// where each side leaf meets the top leaf and a thin gap on each side of the stem.
class CloverShape final : public SuitShape {
public:
  bool Contains(double x, double y) const override {
    const double m = Mirror(x);
    return FJoin.Contains(m, y) || FSideLeaf.Contains(m, y) || FTopLeaf.Contains(x, y) ||
           (y >= kStemTop && m >= FStem.XAt(y));
  }

private:
  static constexpr double kStemTop = 391.0;
  // The top leaf stands a little left of the centre line at its very top, so it is not mirrored.
  NearCircle FTopLeaf{299.5, 131, 3,
                      {{288, RowY(0), 6}, {303.5, RowY(0), 8},
                       {221, RowY(20)}, {378, RowY(20)}, {197, RowY(40)}, {403, RowY(40)},
                       {181, RowY(60)}, {418, RowY(60)}, {172, RowY(80)}, {428, RowY(80)},
                       {166, RowY(100)}, {433, RowY(100)}, {164, RowY(120)}, {436, RowY(120)},
                       {164, RowY(140)}, {436, RowY(140)}, {167, RowY(160)}, {433, RowY(160)},
                       {173, RowY(180)}, {426, RowY(180)}, {183, RowY(200)}, {415, RowY(200)},
                       {199, RowY(220)}, {400, RowY(220)}, {220, RowY(240), 3}, {378, RowY(240), 3},
                       {299.5, 275}}};  // hidden
  NearCircle FSideLeaf{130, 368, 4,
                       Join(RowEdges(280, {30, 16, 7, 2, 0, 0, 2, 8, 19, 35, 61}),
                            {{97, RowY(240), 3}, {165.5, RowY(240), 8},  // leaf top beside the notch
                             {51, RowY(260), 2}, {215, RowY(260), 4},
                             {0.5, 356.5, 10}, {0.5, 389, 10},             // left edge contact
                             {227, RowY(460)}, {200, RowY(480)},         // inner side by the gap
                             {130, 496}, {130, 236},                     // begins at 236, ends at 495
                             {263, 368}, {130 + 133 * std::cos(0.35), 368 + 133 * std::sin(0.35)},
                             {130 + 133 * std::cos(0.7), 368 + 133 * std::sin(0.7)}})};  // hidden
  OutlinePolygon FJoin{{{215, RowY(260)}, {227, 268}, {239, RowY(260)},  // the notch's pointed end
                        {300, 200}, {300, kStemTop}, {282, kStemTop},    // the gap's top at row 391
                        {270, RowY(400)}, {259, RowY(420)}, {246, RowY(440)}, {227, RowY(460)},
                        {200, RowY(480)}, {130, 484}, {130, 300}}};
  SideCurve FStem{kStemTop, 600, 2,
                  Join(RowEdges(400, {282, 280, 278, 276, 274, 272, 269, 266, 262, 257}),
                       {{253, RowY(599)}})};
};

// A point at the top, flanks widening to the full width, two round lobes and a stem.
// The flanks are not mirror images: the right one stands up to six pixels further out.
class SpadeShape final : public SuitShape {
public:
  bool Contains(double x, double y) const override {
    const double m = Mirror(x);
    if (y <= kFlankBottom && x >= FLeftFlank.XAt(y) && x <= FRightFlank.XAt(y)) return true;
    return FJoin.Contains(m, y) || FLobe.Contains(m, y) || (y >= kStemTop && m >= FStem.XAt(y));
  }

private:
  static constexpr double kFlankBottom = 400.0;
  static constexpr double kStemTop = 418.0;
  SideCurve FLeftFlank{0, kFlankBottom, 3,
                       Join(RowEdges(20, {280, 260, 242, 223, 204, 185, 166, 147, 130, 112, 94, 78,
                                          62, 48, 34, 22, 12, 4, 0}),
                            {{298, RowY(0), 4}, {0.5, 375, 4}})};
  SideCurve FRightFlank{0, kFlankBottom, 3,
                        Join(RowEdges(20, {321, 340, 359, 379, 399, 418, 438, 457, 476, 494, 511,
                                           528, 543, 557, 570, 581, 590, 597, 600}),
                             {{301, RowY(0), 4}, {599.5, 373, 4}})};
  NearCircle FLobe{125, 389, 3,
                   {{0.5, 375, 2}, {0.5, 402, 6},  // left edge contact
                    {3, RowY(420)}, {11, RowY(440)}, {25, RowY(460)}, {48, RowY(480)},
                    {90, 497.5, 2}, {125, 497.5, 3}, {160, 497.5, 2},     // ends at row 498
                    {231, RowY(460)}, {205, RowY(480), 4},          // inner side by the gap
                    {125, 264}, {37, 301}, {213, 301}, {250, 389}}};  // hidden
  OutlinePolygon FJoin{{{125, 370}, {300, 370}, {300, kStemTop}, {274, kStemTop},
                        {266, RowY(420)}, {251, RowY(440)}, {231, RowY(460)}, {205, RowY(480)},
                        {125, 486}}};
  // Left stem edge: the mean of the left edge and the mirrored right edge.
  SideCurve FStem{kStemTop, 600, 2,
                  Join(RowEdges(420, {274.5, 272, 269.5, 267, 264, 260.5, 256.5, 252, 246}),
                       {{240, RowY(599)}})};
};

} // namespace

std::unique_ptr<SuitShape> MakeSuitShape(std::string_view suit) {
  if (suit == "heart") return std::make_unique<HeartShape>();
  if (suit == "clover") return std::make_unique<CloverShape>();
  if (suit == "spade") return std::make_unique<SpadeShape>();
  throw std::invalid_argument("unknown suit: " + std::string(suit));
}

} // namespace pipsnip::maskdraw
