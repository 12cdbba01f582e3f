#pragma once
#include <vector>

namespace pipsnip::maskdraw {

// A point the outline passes through, in mask coordinates: x grows to the right, y downward,
// pixel (c, r) covers [c, c+1) x [r, r+1). A larger weight pulls the fitted curve closer.
struct OutlinePoint {
  double x;
  double y;
  double weight = 1.0;
};

// A closed curve close to a circle: the radius around a fixed centre is a short Fourier series
// of the angle, fitted through outline points. Round lobes and leaves are drawn with it.
class NearCircle {
public:
  NearCircle(double cx, double cy, int harmonics, const std::vector<OutlinePoint>& points);
  bool Contains(double x, double y) const;
  double RadiusAt(double angle) const;

private:
  double FCx;
  double FCy;
  std::vector<double> FCoefficients; // r0, then cos k and sin k for k = 1..harmonics
};

// One side of a band: x as a polynomial of y on [y0, y1], fitted through outline points.
// Used for the long gentle sides (the heart's lower sides, the spade's flanks, the stems).
class SideCurve {
public:
  SideCurve(double y0, double y1, int degree, const std::vector<OutlinePoint>& points);
  double XAt(double y) const;

private:
  double FY0;
  double FSpan;
  std::vector<double> FCoefficients;
};

// A plain polygon (even-odd rule); joins between the round parts and the stem.
class OutlinePolygon {
public:
  explicit OutlinePolygon(std::vector<OutlinePoint> vertices);
  bool Contains(double x, double y) const;

private:
  std::vector<OutlinePoint> FVertices;
};

} // namespace pipsnip::maskdraw
