// gomoku-evaltune: fits the tournament search's leaf weights to played games.
//
//   gomoku-evaltune [--from-ply K] [--scale S] [--lambda L] [--holdout] LOG...
//
// LOG: games logs of gomoku-referee (--games-log), "-" for standard input.
// Every quiet position of every game (no five point, no win by fours for
// either side) gives the point-code counts of the side to move and of its
// opponent, and whether the side to move went on to win. A logistic
// regression of the result on the counts gives one weight per code and side;
// printed in points (S points to the logit), they are the rows of the static
// value's tables. Identical games (brains that play alike replay them) count
// once; --holdout fits on three games in four and reports the log-loss on
// the fourth.
//
// A better fit of the results is not yet a stronger engine: weights fitted to
// games from random openings (stones scattered) predicted them better but
// lost from the near openings, where the stones stand close as in real
// games. The fit's largest changes alone (the side to move's threes that join
// another line, and its double threes, weighing more) did gain there, and are
// the search's weights. Measure fitted weights against both with
// gomoku-referee.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "engine/engine_log.h"
#include "tools/evaltune/games_log.h"
#include "tools/evaltune/leaf_samples.h"
#include "tools/evaltune/logistic_fit.h"

namespace gomoku::evaltune {
namespace {

const char kUsage[] =
    "usage: gomoku-evaltune [--from-ply K] [--scale S] [--lambda L] [--holdout] LOG...\n"
    "  fits the leaf weights of the tournament search to the games of\n"
    "  gomoku-referee games logs (\"-\": standard input)\n"
    "  --from-ply K  positions with at least K stones (default 0)\n"
    "  --scale S     points per logit in the printed tables (default 132)\n"
    "  --lambda L    L2 penalty of the fit (default 1)\n"
    "  --holdout     fits on three games in four, reports the fourth\n";

// The codes of quiet positions: one to the double three and the fours that
// are not yet threats. The four-class codes are wins by fours or answered at
// once, so quiet positions hardly hold them.
const std::vector<int> kCodes = {FMP_1,  FMP_2,  FMP_d3, FMP_pp, FMP_3,
                                 FMP_3p, FMP_33, FMP_d4, FMP_d4p};

struct Options {
  int fromPly = 0;
  double scale = 132.0;
  double lambda = 1.0;
  bool holdout = false;
  std::vector<std::string> logs;
};

bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](double low, double high, double* out) {
      if (i + 1 >= argc) return false;
      char* end = nullptr;
      const double v = std::strtod(argv[++i], &end);
      if (*end != '\0' || !(v >= low && v <= high)) return false;
      *out = v;
      return true;
    };
    double v = 0;
    if (a == "--from-ply") {
      if (!value(0, kBoardPoints, &v)) return false;
      o->fromPly = static_cast<int>(v);
    } else if (a == "--scale") {
      if (!value(1e-3, 1e6, &o->scale)) return false;
    } else if (a == "--lambda") {
      if (!value(1e-6, 1e6, &o->lambda)) return false;
    } else if (a == "--holdout") {
      o->holdout = true;
    } else if (a == "-" || a.rfind("--", 0) != 0) {
      o->logs.push_back(a);
    } else {
      return false;
    }
  }
  return !o->logs.empty();
}

struct Read {
  int games = 0, repeated = 0, skipped = 0;
};

// Adds the samples of every game of one log, each distinct game once.
void AddLog(std::istream& in, const std::string& name, GameInfo& g, const Options& o,
            std::set<std::string>* seen, std::vector<LeafSample>* fit,
            std::vector<LeafSample>* held, Read* read) {
  std::vector<LoggedGame> games;
  std::vector<std::string> errors;
  ReadGamesLog(in, name, &games, &errors);
  for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  read->skipped += static_cast<int>(errors.size());
  for (const LoggedGame& game : games) {
    const std::string moves(game.record.pos.begin(), game.record.pos.begin() + game.record.num);
    if (!seen->insert(moves).second) {
      ++read->repeated;
      continue;
    }
    const int from = std::max(game.openingStones, o.fromPly);
    std::vector<LeafSample> samples = GameSamples(g, game.record, game.winner, from);
    std::vector<LeafSample>& into = o.holdout && read->games % 4 == 3 ? *held : *fit;
    into.insert(into.end(), samples.begin(), samples.end());
    ++read->games;
  }
}

void Rows(const std::vector<LeafSample>& samples, std::vector<std::vector<double>>* x,
          std::vector<double>* y) {
  for (const LeafSample& s : samples) {
    x->push_back(Features(s, kCodes));
    y->push_back(s.result);
  }
}

int Run(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, &o)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  SetEngineLogSink([](const std::string&) {});
  GameInfo g;
  g.XlInitialize();
  if (!g.Initialized()) {
    std::fputs("gomoku-evaltune: no memory for the engine's tables\n", stderr);
    return 1;
  }
  std::set<std::string> seen;
  std::vector<LeafSample> fit, held;
  Read read;
  for (const std::string& name : o.logs) {
    if (name == "-") {
      AddLog(std::cin, "-", g, o, &seen, &fit, &held, &read);
      continue;
    }
    std::ifstream file(name);
    if (!file) {
      std::fprintf(stderr, "gomoku-evaltune: cannot read %s\n", name.c_str());
      return 1;
    }
    AddLog(file, name, g, o, &seen, &fit, &held, &read);
  }
  std::printf("games %d, repeated %d (counted once), lines skipped %d\n", read.games, read.repeated,
              read.skipped);
  if (fit.empty()) {
    std::fputs("gomoku-evaltune: no quiet positions to fit\n", stderr);
    return 1;
  }
  std::vector<std::vector<double>> x, hx;
  std::vector<double> y, hy;
  Rows(fit, &x, &y);
  Rows(held, &hx, &hy);
  const LogisticModel model = FitLogistic(x, y, o.lambda);
  std::printf("quiet positions %zu fitted", x.size());
  if (o.holdout) std::printf(", %zu held out", hx.size());
  std::printf("\nlog-loss %.4f", LogLoss(model, x, y));
  if (o.holdout && !hx.empty()) std::printf(", held out %.4f", LogLoss(model, hx, hy));
  std::printf("\nbias %.3f logit, %.0f points a logit\n", model.bias, o.scale);
  std::printf("codes       ");
  for (const int c : kCodes) std::printf(" %d", c);
  std::printf("\n");
  const size_t n = kCodes.size();
  for (const bool own : {true, false}) {
    std::printf("%-12s", own ? "own" : "their");
    for (size_t i = 0; i < n; ++i)
      std::printf(" %ld", std::lround(model.weights[(own ? 0 : n) + i] * o.scale));
    std::printf("\n");
  }
  return 0;
}

}  // namespace
}  // namespace gomoku::evaltune

int main(int argc, char** argv) { return gomoku::evaltune::Run(argc, argv); }
