#pragma once
#include <vector>

namespace pipsnip::maskdraw {

// Weighted linear least squares: the coefficients c minimising sum(w_i * (row_i . c - b_i)^2).
// Each row of `rows` has the same length; the system is solved through its normal equations.
std::vector<double> SolveLeastSquares(const std::vector<std::vector<double>>& rows,
                                      const std::vector<double>& targets,
                                      const std::vector<double>& weights);

} // namespace pipsnip::maskdraw
