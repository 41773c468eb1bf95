/*
 * Fits a logistic model by repeated Newton steps. Each round predicts every sample with the
 * current model, sums the gradient and Hessian from the errors, lets Solve find the step and
 * subtracts it, until the steps vanish or the rounds run out. Inside the linear system the bias is
 * the last unknown, after the weights, though the model keeps it apart.
 */
#include "tools/evaltune/logistic_fit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace gomoku::evaltune {

namespace {

// For a very negative z, exp overflows to infinity and the quotient is 0, so the result stays
// within 0..1.
double Sigmoid(double z) { return 1.0 / (1.0 + std::exp(-z)); }

// Solves a x = b for the symmetric positive definite a (n x n, row-major)
// by Gaussian elimination with partial pivoting, on copies of a and b.
std::vector<double> Solve(std::vector<double> a, std::vector<double> b, size_t n) {
  for (size_t c = 0; c < n; ++c) {
    size_t pivot = c;
    // Taking the largest entry left in the column as pivot keeps every factor f below within
    // -1..1, which limits the growth of rounding errors.
    for (size_t r = c + 1; r < n; ++r)
      if (std::fabs(a[r * n + c]) > std::fabs(a[pivot * n + c])) pivot = r;
    for (size_t k = 0; k < n; ++k) std::swap(a[c * n + k], a[pivot * n + k]);
    std::swap(b[c], b[pivot]);
    for (size_t r = c + 1; r < n; ++r) {
      const double f = a[r * n + c] / a[c * n + c];
      for (size_t k = c; k < n; ++k) a[r * n + k] -= f * a[c * n + k];
      b[r] -= f * b[c];
    }
  }
  std::vector<double> x(n);
  // Back substitution from the last unknown up; the decrement inside the test lets the unsigned i
  // reach 0 without wrapping.
  for (size_t i = n; i-- > 0;) {
    double s = b[i];
    for (size_t k = i + 1; k < n; ++k) s -= a[i * n + k] * x[k];
    x[i] = s / a[i * n + i];
  }
  return x;
}

}  // namespace

double LogisticModel::Predict(const std::vector<double>& x) const {
  double z = bias;
  for (size_t i = 0; i < weights.size() && i < x.size(); ++i) z += weights[i] * x[i];
  return Sigmoid(z);
}

LogisticModel FitLogistic(const std::vector<std::vector<double>>& x, const std::vector<double>& y,
                          double lambda, int maxIterations) {
  const size_t features = x.empty() ? 0 : x[0].size();
  const size_t n = features + 1;  // the bias last
  LogisticModel model;
  model.weights.assign(features, 0.0);
  for (int iteration = 0; iteration < maxIterations; ++iteration) {
    // 1. Gradient and Hessian of the penalised log-loss.
    std::vector<double> gradient(n, 0.0), hessian(n * n, 0.0);
    std::vector<double> row(n);
    for (size_t s = 0; s < x.size(); ++s) {
      const double p = model.Predict(x[s]);
      // d is the sample's slope and h its curvature in z: p = 0.5 with a win (y = 1) gives d =
      // -0.5 and h = 0.25.
      const double d = p - y[s], h = p * (1.0 - p);
      std::copy(x[s].begin(), x[s].end(), row.begin());
      row[features] = 1.0;
      for (size_t a = 0; a < n; ++a) {
        // A zero feature adds nothing to its gradient entry or Hessian row, so the inner loop can
        // be skipped.
        if (row[a] == 0.0) continue;
        gradient[a] += d * row[a];
        const double ha = h * row[a];
        for (size_t b = 0; b < n; ++b) hessian[a * n + b] += ha * row[b];
      }
    }
    // The bias is left out of the penalty, so the general level of the results is not pulled
    // towards one half.
    for (size_t a = 0; a < features; ++a) {
      gradient[a] += lambda * model.weights[a];
      hessian[a * n + a] += lambda;
    }
    // Keeps the bias's pivot above zero when there are no samples or when every h has rounded to
    // 0.
    hessian[features * n + features] += 1e-9;

    // 2. The Newton step, cut to at most 1 in any weight.
    const std::vector<double> step = Solve(hessian, gradient, n);
    double largest = 0.0, total = 0.0;
    for (const double v : step) largest = std::max(largest, std::fabs(v));
    // One factor scales the whole step, bias included, so its direction is kept: a largest change
    // of 4 gives cut 0.25.
    const double cut = largest > 1.0 ? 1.0 / largest : 1.0;
    for (size_t a = 0; a < features; ++a) model.weights[a] -= cut * step[a];
    model.bias -= cut * step[features];
    for (const double v : step) total += std::fabs(cut * v);
    if (total < 1e-10) break;
  }
  return model;
}

double LogLoss(const LogisticModel& model, const std::vector<std::vector<double>>& x,
               const std::vector<double>& y) {
  if (x.empty()) return 0.0;
  double loss = 0.0;
  for (size_t s = 0; s < x.size(); ++s) {
    // Keeps both logarithms finite: a certain prediction that proves wrong costs about 27.6
    // instead of infinity.
    const double p = std::clamp(model.Predict(x[s]), 1e-12, 1.0 - 1e-12);
    loss -= y[s] * std::log(p) + (1.0 - y[s]) * std::log(1.0 - p);
  }
  return loss / static_cast<double>(x.size());
}

}  // namespace gomoku::evaltune
