/*
 * Forms the normal equations of the weighted fit and solves them by Gauss-Jordan elimination,
 * giving one coefficient per column of the rows.
 */
#include "tools/maskdraw/LeastSquares.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace pipsnip::maskdraw {

std::vector<double> SolveLeastSquares(const std::vector<std::vector<double>>& rows,
                                      const std::vector<double>& targets,
                                      const std::vector<double>& weights) {
  if (rows.empty()) throw std::invalid_argument("no outline points to fit");
  // Every row is taken to have the first row's length n; targets and weights are read at each
  // row's index, so they need at least as many entries.
  const size_t n = rows.front().size();
  // m is the n x (n + 1) augmented matrix of A^T W A beside A^T W b.
  std::vector<std::vector<double>> m(n, std::vector<double>(n + 1, 0.0));
  for (size_t k = 0; k < rows.size(); ++k) {
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) m[i][j] += weights[k] * rows[k][i] * rows[k][j];
      m[i][n] += weights[k] * rows[k][i] * targets[k];
    }
  }
  // Gauss-Jordan with partial pivoting; the systems are tiny.
  for (size_t i = 0; i < n; ++i) {
    size_t pivot = i;
    for (size_t r = i + 1; r < n; ++r)
      if (std::fabs(m[r][i]) > std::fabs(m[pivot][i])) pivot = r;
    std::swap(m[i], m[pivot]);
    // A near-zero pivot, even after picking the largest, means the points cannot pin down every
    // coefficient.
    if (std::fabs(m[i][i]) < 1e-12) throw std::runtime_error("outline points do not fix the curve");
    for (size_t r = 0; r < n; ++r) {
      if (r == i) continue;
      const double f = m[r][i] / m[i][i];
      for (size_t c = i; c <= n; ++c) m[r][c] -= f * m[i][c];
    }
  }
  std::vector<double> result(n);
  // Elimination has cleared every off-diagonal entry, so each unknown is its right-hand side over
  // its pivot.
  for (size_t i = 0; i < n; ++i) result[i] = m[i][n] / m[i][i];
  return result;
}

} // namespace pipsnip::maskdraw
