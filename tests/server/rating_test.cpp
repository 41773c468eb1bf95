// The rating rule: the score change for equal, stronger and weaker players,
// the floor at 0, the conservation of points between two rated players, and
// the AI levels' ratings against the online ladder.
#include "server/rating.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "shell/ranks.h"

namespace gomoku::server::rating {
namespace {

struct RateCase {
  const char* name;
  int mine, theirs;
  Outcome outcome;
  int change, score;
};

class Rating : public ::testing::TestWithParam<RateCase> {};

TEST_P(Rating, ChangesTheScore) {
  const RateCase& c = GetParam();
  const Update u = Rate(c.mine, c.theirs, c.outcome);
  EXPECT_EQ(u.change, c.change) << c.name;
  EXPECT_EQ(u.score, c.score) << c.name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Rating, ::testing::Values(
    RateCase{"equal win",          1000, 1000, Outcome::kWin,  40, 1040},
    RateCase{"equal loss",         1000, 1000, Outcome::kLoss, -40, 960},
    RateCase{"equal draw",         1000, 1000, Outcome::kDraw, 0, 1000},
    RateCase{"newcomers' first win",  0,    0, Outcome::kWin,  40, 40},
    // 1200 points apart: the stronger is expected to score 10 to 1.
    RateCase{"stronger wins",      2000,  800, Outcome::kWin,  7, 2007},
    RateCase{"stronger loses",     2000,  800, Outcome::kLoss, -73, 1927},
    RateCase{"stronger draws",     2000,  800, Outcome::kDraw, -33, 1967},
    RateCase{"weaker wins",         800, 2000, Outcome::kWin,  73, 873},
    RateCase{"weaker loses",        800, 2000, Outcome::kLoss, -7, 793},
    RateCase{"weaker draws",        800, 2000, Outcome::kDraw, 33, 833},
    // A result is never worth nothing, short of the floor.
    RateCase{"top beats bottom",   6000,    0, Outcome::kWin,  1, 6001},
    RateCase{"bottom beats top",      0, 6000, Outcome::kWin,  80, 80},
    RateCase{"top loses to bottom", 6000,   0, Outcome::kLoss, -80, 5920},
    // The floor at 0.
    RateCase{"loss near the floor",  10, 1000, Outcome::kLoss, -10, 0},
    RateCase{"loss at the floor",     0,    0, Outcome::kLoss, 0, 0},
    RateCase{"loss at 0 to the top",  0, 6000, Outcome::kLoss, 0, 0},
    RateCase{"draw at the floor",     0, 6000, Outcome::kDraw, 40, 40},
    RateCase{"negative score as 0", -50,    0, Outcome::kWin,  40, 40}));
// clang-format on

TEST(Rating, PointsPassBetweenRatedPlayersAwayFromTheFloor) {
  for (int mine : {100, 900, 2500, 5000})
    for (int theirs : {150, 1000, 3000}) {
      EXPECT_EQ(Rate(mine, theirs, Outcome::kWin).change,
                -Rate(theirs, mine, Outcome::kLoss).change)
          << mine << " against " << theirs;
      EXPECT_EQ(Rate(mine, theirs, Outcome::kDraw).change,
                -Rate(theirs, mine, Outcome::kDraw).change)
          << mine << " against " << theirs;
    }
}

TEST(Rating, TheScoreNeverOverflows) {
  const int top = std::numeric_limits<int>::max();
  EXPECT_EQ(Rate(top, top, Outcome::kWin).score, top);
}

// The hall picks the AI level from the player's online rank: ranks 0-1 play
// level 0, 2-4 level 1, 5-8 level 2, 9-13 level 3, 14 and above level 4. Each
// level's rating lies in its own band of the ladder.
TEST(Rating, AiLevelsSitInTheirBandsOfTheLadder) {
  auto rankOf = [](int score) {
    const auto& ladder = ranks::kScoreNetLevel;
    return static_cast<int>(std::upper_bound(ladder.begin(), ladder.end(), score) -
                            ladder.begin()) -
           1;
  };
  auto levelOfRank = [](int r) { return r < 2 ? 0 : r < 5 ? 1 : r < 9 ? 2 : r < 14 ? 3 : 4; };
  for (int level = 0; level < 5; ++level)
    EXPECT_EQ(levelOfRank(rankOf(AiLevelRating(level))), level) << level;
  EXPECT_LT(AiLevelRating(3), AiLevelRating(4));
  EXPECT_EQ(AiLevelRating(-1), AiLevelRating(0));
  EXPECT_EQ(AiLevelRating(9), AiLevelRating(4));
}

TEST(Rating, ALossIsShownAsThePointsLost) {
  EXPECT_EQ(ShownChange(-12, Outcome::kLoss), 12);
  EXPECT_EQ(ShownChange(12, Outcome::kWin), 12);
  EXPECT_EQ(ShownChange(-5, Outcome::kDraw), -5);
}

}  // namespace
}  // namespace gomoku::server::rating
