// Logistic regression by Newton's method, for fitting a static value's
// weights to game results.
//
//   LogisticModel ..... weights and a bias: P(y = 1 | x) = sigmoid(bias + w . x)
//   FitLogistic ....... the model of least log-loss, an L2 penalty on the weights
//   LogLoss ........... the mean log-loss of a model on samples
#pragma once

#include <vector>

namespace gomoku::evaltune {

struct LogisticModel {
  std::vector<double> weights;
  double bias = 0.0;
  double Predict(const std::vector<double>& x) const;
};

// x: one row of features per sample, all of the same length; y: the result
// of each sample in 0..1 (a draw 0.5). lambda > 0 keeps the problem well
// posed when a feature never varies. Each Newton step is cut to at most 1 in
// any weight, so a feature that nearly separates the results cannot throw the
// fit far off before it settles.
LogisticModel FitLogistic(const std::vector<std::vector<double>>& x, const std::vector<double>& y,
                          double lambda, int maxIterations = 60);

double LogLoss(const LogisticModel& model, const std::vector<std::vector<double>>& x,
               const std::vector<double>& y);

}  // namespace gomoku::evaltune
