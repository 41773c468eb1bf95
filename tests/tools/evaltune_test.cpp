#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/position.h"
#include "tools/evaltune/games_log.h"
#include "tools/evaltune/leaf_samples.h"
#include "tools/evaltune/logistic_fit.h"

namespace gomoku::evaltune {
namespace {

using test::ParsePoints;
using test::RecordOf;

// Results drawn from a known model come back as that model, a feature that
// never varies gets no weight, and one that splits the results perfectly
// stays finite instead of running away.
TEST(LogisticFit, RecoversTheModelTheResultsWereDrawnFrom) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> count(0, 6);
  std::uniform_real_distribution<double> dice(0.0, 1.0);
  const LogisticModel truth{{0.8, -0.5, 0.0}, 0.3};
  std::vector<std::vector<double>> x;
  std::vector<double> y;
  for (int i = 0; i < 20000; ++i) {
    std::vector<double> row = {double(count(rng)), double(count(rng)), 0.0};
    y.push_back(dice(rng) < truth.Predict(row) ? 1.0 : 0.0);
    x.push_back(row);
  }
  const LogisticModel fit = FitLogistic(x, y, 1.0);
  ASSERT_EQ(fit.weights.size(), 3u);
  EXPECT_NEAR(fit.weights[0], 0.8, 0.05);
  EXPECT_NEAR(fit.weights[1], -0.5, 0.05);
  EXPECT_EQ(fit.weights[2], 0.0);
  EXPECT_NEAR(fit.bias, 0.3, 0.1);
  EXPECT_LT(LogLoss(fit, x, y), LogLoss(LogisticModel{{0, 0, 0}, 0}, x, y));

  // Separable: y = 1 exactly when the feature is 1.
  std::vector<std::vector<double>> sx;
  std::vector<double> sy;
  for (int i = 0; i < 200; ++i) {
    sx.push_back({double(i % 2)});
    sy.push_back(double(i % 2));
  }
  const LogisticModel separated = FitLogistic(sx, sy, 1.0);
  EXPECT_TRUE(std::isfinite(separated.weights[0]));
  EXPECT_GT(separated.weights[0], 3.0);
  EXPECT_GT(separated.Predict({1.0}), 0.9);
}

class LeafSamples : public ::testing::Test {
 protected:
  void SetUp() override {
    g_.SetForbid(false);
    g_.XlInitialize();
    ASSERT_TRUE(g_.Initialized());
  }
  GameInfo g_;
};

// Only quiet positions are samples: none where a side has a five point or a
// win by fours; a quiet one carries the counts of the side to move first
// and the result from its side.
TEST_F(LeafSamples, KeepOnlyQuietPositionsLabelledForTheSideToMove) {
  struct Case {
    const char* moves;
    int winner;
    bool quiet;
    double result;
  };
  const Case cases[] = {
      {"7,7 8,8 7,8", Black, true, 0.0},                    // White to move, Black won
      {"7,7 8,8 7,8 9,9", Black, true, 1.0},                // Black to move
      {"7,7 8,8 7,8 9,9", kNoWinner, true, 0.5},            // a draw
      {"7,7 0,0 7,8 0,2 7,9 0,4 7,10", White, false, 0.0},  // White must meet an open four
      {"7,7 0,0 7,8 0,2 7,9 0,4", White, false, 0.0},       // Black wins by fours
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moves);
    const POSFORMAT position = RecordOf(ParsePoints(c.moves));
    LeafSample s;
    ASSERT_EQ(QuietSample(g_, position, c.winner, &s), c.quiet);
    if (!c.quiet) continue;
    EXPECT_EQ(s.result, c.result);
    EXPECT_EQ(s.stones, position.num);
    const int side = getSIDE(position.num);
    for (int code = 0; code < kPointCodes; ++code) {
      EXPECT_EQ(s.own[code], g_.CodeCount(side, code));
      EXPECT_EQ(s.their[code], g_.CodeCount(OPP(side), code));
    }
    const std::vector<double> row = Features(s, {FMP_2, FMP_3});
    EXPECT_EQ(row, (std::vector<double>{double(s.own[FMP_2]), double(s.own[FMP_3]),
                                        -double(s.their[FMP_2]), -double(s.their[FMP_3])}));
  }
}

TEST_F(LeafSamples, AGameGivesItsQuietPositionsFromThePlyAsked) {
  // Black's open four at the end: the last positions are not quiet.
  const POSFORMAT game = RecordOf(ParsePoints("7,7 0,0 7,8 0,2 7,9 0,4 7,10 14,14 7,11"));
  const std::vector<LeafSample> all = GameSamples(g_, game, Black, 0);
  const std::vector<LeafSample> late = GameSamples(g_, game, Black, 3);
  ASSERT_FALSE(all.empty());
  for (const LeafSample& s : all) EXPECT_LT(s.stones, 6) << "a position with a four threat";
  for (const LeafSample& s : late) EXPECT_GE(s.stones, 3);
  EXPECT_LT(late.size(), all.size());
}

// A log line that is not a game is named by its line and skipped; the games
// around it are read.
TEST(GamesLog, ReadsTheGamesAndNamesTheLinesThatAreNot) {
  std::istringstream log(
      "game=1 opening=1 black=A white=B winner=black ending=five stones=2 moves=7,7 8,8 7,8\n"
      "\n"
      "a line of something else\n"
      "game=2 opening=1 black=B white=A winner=maybe ending=five stones=2 moves=7,7 8,8\n"
      "game=3 opening=2 black=A white=B winner=white ending=five stones=x moves=7,7\n"
      "game=4 opening=2 black=A white=B winner=white ending=five stones=1 moves=7,7 7,7\n"
      "game=5 opening=3 black=B white=A winner=none ending=full stones=3 moves=7,7 8,8 6,6\n");
  std::vector<LoggedGame> games;
  std::vector<std::string> errors;
  ReadGamesLog(log, "games.log", &games, &errors);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0].record.num, 3);
  EXPECT_EQ(games[0].winner, Black);
  EXPECT_EQ(games[0].openingStones, 2);
  EXPECT_EQ(games[1].winner, -1);
  EXPECT_EQ(games[1].openingStones, 3);
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0].rfind("games.log:3: ", 0), 0u) << errors[0];
  EXPECT_NE(errors[1].find("winner 'maybe'"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("stones 'x'"), std::string::npos) << errors[2];
  EXPECT_EQ(errors[3].rfind("games.log:6: ", 0), 0u) << errors[3];
}

}  // namespace
}  // namespace gomoku::evaltune
