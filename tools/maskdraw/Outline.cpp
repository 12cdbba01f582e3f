/*
 * Fits outline parts to weighted points with SolveLeastSquares and tests points against them: a
 * near circle fits radius against angle around its centre, a side curve fits x against y
 * normalised to its span, and a polygon counts edge crossings.
 */
#include "tools/maskdraw/Outline.h"

#include "tools/maskdraw/LeastSquares.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace pipsnip::maskdraw {

NearCircle::NearCircle(double cx, double cy, int harmonics, const std::vector<OutlinePoint>& points)
    : FCx(cx), FCy(cy) {
  std::vector<std::vector<double>> rows;
  std::vector<double> radii, weights;
  for (const OutlinePoint& p : points) {
    // Each point gives one equation: its distance from the centre equals r0 plus the cos and sin
    // terms at its angle, so 3 harmonics make 7 unknowns.
    const double angle = std::atan2(p.y - cy, p.x - cx);
    std::vector<double> row{1.0};
    for (int k = 1; k <= harmonics; ++k) {
      row.push_back(std::cos(k * angle));
      row.push_back(std::sin(k * angle));
    }
    rows.push_back(std::move(row));
    radii.push_back(std::hypot(p.x - cx, p.y - cy));
    weights.push_back(p.weight);
  }
  FCoefficients = SolveLeastSquares(rows, radii, weights);
}

double NearCircle::RadiusAt(double angle) const {
  double r = FCoefficients[0];
  // After r0 the coefficients come in pairs, cos k at 2k - 1 and sin k at 2k; with 7 coefficients
  // k runs 1 to 3.
  for (size_t k = 1; 2 * k < FCoefficients.size(); ++k)
    r += FCoefficients[2 * k - 1] * std::cos(k * angle) + FCoefficients[2 * k] * std::sin(k * angle);
  return r;
}

bool NearCircle::Contains(double x, double y) const {
  const double dx = x - FCx, dy = y - FCy;
  return std::hypot(dx, dy) <= RadiusAt(std::atan2(dy, dx));
}

SideCurve::SideCurve(double y0, double y1, int degree, const std::vector<OutlinePoint>& points)
    : FY0(y0), FSpan(y1 - y0) {
  if (FSpan <= 0) throw std::invalid_argument("side curve needs y0 < y1");
  std::vector<std::vector<double>> rows;
  std::vector<double> xs, weights;
  for (const OutlinePoint& p : points) {
    // Powers of a parameter in [0, 1] keep the normal equations well conditioned.
    const double t = (p.y - y0) / FSpan;
    std::vector<double> row;
    double power = 1.0;
    for (int k = 0; k <= degree; ++k, power *= t) row.push_back(power);
    rows.push_back(std::move(row));
    xs.push_back(p.x);
    weights.push_back(p.weight);
  }
  FCoefficients = SolveLeastSquares(rows, xs, weights);
}

// y outside [y0, y1] is not clamped; t then leaves [0, 1] and the polynomial extrapolates.
double SideCurve::XAt(double y) const {
  const double t = (y - FY0) / FSpan;
  double x = 0.0;
  // Horner's rule from the highest power down: for c0, c1, c2 it computes (c2 * t + c1) * t + c0.
  for (auto it = FCoefficients.rbegin(); it != FCoefficients.rend(); ++it) x = x * t + *it;
  return x;
}

OutlinePolygon::OutlinePolygon(std::vector<OutlinePoint> vertices) : FVertices(std::move(vertices)) {}

bool OutlinePolygon::Contains(double x, double y) const {
  bool inside = false;
  // j trails i around the closed ring, starting at the last vertex; each edge straddling y whose
  // crossing lies right of x flips inside, and the straddle test ensures a.y differs from b.y
  // before dividing.
  for (size_t i = 0, j = FVertices.size() - 1; i < FVertices.size(); j = i++) {
    const OutlinePoint& a = FVertices[i];
    const OutlinePoint& b = FVertices[j];
    if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

} // namespace pipsnip::maskdraw
